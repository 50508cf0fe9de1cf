/*
 * Writes small JSON templates and scenes into temporary assets, loads them through the real loader
 * and looks at the objects that come out. Templates go through Prototypes::Load and then
 * Instantiate, while scenes go through the world, either at once, at the next frame or prepared in
 * the background. Bad files must end in a ContentError that names the file and the place in it.
 * Each test starts from an empty world, so object counts and lookups see only what the test itself
 * loaded.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Prototype.h"
#include "platform/World.h"
#include "support/TestHost.h"
#include "support/WaitUntil.h"

namespace {

// Has one field of each kind the files here fill in: numbers, text, a reference to an object, one
// to a component, and a list of references.
class Holder : public platform::Component {
public:
    // The default differs from the 3 in pair.json, so a count that was never read shows up.
    int count = 1;
    float speed = 0;
    std::string label;
    platform::ObjectRef<platform::GameObject> target;
    platform::ObjectRef<Holder> peer;
    std::vector<platform::ObjectRef<platform::GameObject>> list;
    // These names are the keys accepted in a component's JSON. A key outside the table, such as
    // "cuont" below, is refused as an unknown field.
    static void Describe(platform::FieldTable<Holder>& t) {
        t.Field("count", &Holder::count);
        t.Field("speed", &Holder::speed);
        t.Field("label", &Holder::label);
        t.Field("target", &Holder::target);
        t.Field("peer", &Holder::peer);
        t.Field("list", &Holder::list);
    }
};

class SceneLoaderTest : public HostTest {
protected:
    // Background preparation runs on its own thread: give it real time.
    bool StepUntilReal(const std::function<bool()>& done) {
        // Polls for up to five seconds of real time and steps one frame per round, since the world
        // takes up finished background work only as frames run.
        return testing_support::WaitUntil(done, std::chrono::seconds(5),
                                          [this] { host->StepFrames(1); });
    }
    void SetUp() override {
        HostTest::SetUp();
        // Registered before any test body runs, so the files can name the type "TestHolder".
        RegisterTestComponent<Holder>("TestHolder");
        StartEmpty();
    }
};

TEST_F(SceneLoaderTest, ReferencesResolveToTheCopyNotThePrototype) {
    TempAssets assets;
    // A text starting with "@" refers to an id in the same file, and may come before the object
    // that carries the id. "peer" names an object although its field holds a component, so the
    // loader has to find the TestHolder on it.
    assets.Write("templates/pair.json", R"({"root": {"name": "Pair", "components": [
        {"type": "TestHolder", "id": "h", "count": 3, "speed": 2, "label": "x",
         "target": "@kid", "peer": "@other", "list": ["@kid", "@other"]}],
      "children": [{"name": "Kid", "id": "kid"},
                   {"name": "Other", "id": "other", "components": [{"type": "TestHolder"}]}]}})");
    auto proto = platform::Prototypes::Load("templates/pair.json");
    auto* a = host->world().Instantiate(*proto)->GetComponent<Holder>();
    auto* b = host->world().Instantiate(*proto)->GetComponent<Holder>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->count, 3);
    EXPECT_EQ(a->label, "x");
    EXPECT_EQ(a->target->name, "Kid");
    // The target lies below this very copy, which a reference left pointing into the prototype
    // would not.
    EXPECT_TRUE(a->target->transform().IsChildOf(&a->transform()));
    // Two copies of one prototype share no children.
    EXPECT_NE(a->target.Get(), b->target.Get());
    // Both fields were given "@other": the component reference and the object reference must meet
    // at the same object.
    EXPECT_EQ(&a->peer->gameObject(), a->list[1].Get());
}

TEST_F(SceneLoaderTest, NestedTemplateTakesOverrides) {
    TempAssets assets;
    assets.Write("templates/kid.json", R"({"root": {"name": "Kid", "position": [1, 1, 0]}})");
    // The entry's own name and position win over those in kid.json, so the child ends up as
    // "Renamed" at x = 5.
    assets.Write("templates/outer.json", R"({"root": {"name": "Outer", "children": [
        {"template": "templates/kid.json", "name": "Renamed", "position": [5, 0, 0]}]}})");
    auto* outer = host->world().Instantiate(*platform::Prototypes::Load("templates/outer.json"));
    auto* kid = outer->transform().GetChild(0);
    EXPECT_EQ(kid->gameObject().name, "Renamed");
    EXPECT_FLOAT_EQ(kid->localPosition.x, 5);
}

// One row of the table: the test's name, the file's text and the error it must give.
struct BadFile {
    const char* name;
    const char* text;
    const char* expected;  // part of the one error line
};

class BadFiles : public SceneLoaderTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, FailWithFileObjectAndField) {
    TempAssets assets;
    assets.Write("templates/bad.json", GetParam().text);
    try {
        // Loading and copying share the try block, so it does not matter which of the two steps
        // finds the fault.
        auto proto = platform::Prototypes::Load("templates/bad.json");
        host->world().Instantiate(*proto);
        FAIL() << "loaded a bad file";
    } catch (const platform::ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("templates/bad.json"), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().expected), std::string::npos) << what;
    }
    // The world was empty before, so a single object left from a half-made copy would be counted
    // here.
    EXPECT_EQ(host->world().ObjectCount(), 0u) << "a failed copy leaves nothing behind";
}

// The expected texts spell out the way to the fault, from object to component to field, so a
// change of wording in the loader has to be made here too. The row's name becomes part of the
// test's name: it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BadFiles,
    ::testing::Values(
        BadFile{"InvalidJson", R"({"root": {"name": "A",)", "invalid JSON"},
        BadFile{"UnknownType", R"({"root": {"name": "A", "components": [{"type": "Nope"}]}})",
                "object 'A': component 'Nope': unknown component type"},
        BadFile{"UnknownField",
                R"({"root": {"name": "A", "components": [{"type": "TestHolder", "cuont": 1}]}})",
                "object 'A': component 'TestHolder': field 'cuont': unknown field"},
        BadFile{"MistypedField",
                R"({"root": {"name": "A", "components": [{"type": "TestHolder", "count": "3"}]}})",
                "field 'count': expected an integer"},
        BadFile{
            "DanglingId",
            R"({"root": {"name": "A", "components": [{"type": "TestHolder", "target": "@x"}]}})",
            "field 'target': dangling reference \"@x\""},
        BadFile{"DuplicateId",
                R"({"root": {"name": "A", "id": "a", "children": [{"name": "B", "id": "a"}]}})",
                "duplicate id \"a\""},
        BadFile{"MissingImage",
                R"({"root": {"name": "A", "components": [
                    {"type": "SpriteRenderer", "sprite": "sprites/nope.png"}]}})",
                "field 'sprite': image file not found"},
        BadFile{"MissingSound",
                R"({"root": {"name": "A", "components": [
                    {"type": "AudioSource", "clip": "sounds/nope.wav"}]}})",
                "field 'clip': sound file not found"},
        BadFile{"WrongReferenceType",
                R"({"root": {"name": "A", "id": "a", "components": [
                    {"type": "TestHolder", "peer": "@k"}], "children": [{"name": "K", "id": "k"}]}})",
                "field 'peer': refers to object 'K'"},
        BadFile{"NameNotText", R"({"root": {"name": 5}})", "field 'name': expected a text"},
        BadFile{"ChildIdNotText", R"({"root": {"name": "A", "children": [{"name": {}, "id": 3}]}})",
                "field 'id': expected a non-empty text"},
        BadFile{"ComponentTypeNotText", R"({"root": {"name": "A", "components": [{"type": 5}]}})",
                "object 'A': field 'components': each component needs a \"type\" text"},
        BadFile{"NumberOverflow", R"({"root": {"name": "A", "position": [1e999, 0, 0]}})",
                "invalid JSON: [json.exception.out_of_range.406] number overflow"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneLoaderTest, DeepNestingIsRefusedNamingTheFile) {
    // 256 levels load; one more, or a stack-breaking 100,000, is an error line, not a crash.
    for (int depth : {256, 257, 100000}) {
        // Depth counts objects, the root and the leaf included, so there are depth - 1 wrappers
        // around the leaf. Each wrapper adds two JSON levels, an object and an array. A depth of
        // 257 makes 1 + 2 * 256 + 1 = 514 levels, under the parser's 1024, and so reaches the
        // loader's own limit. A depth of 100,000 makes about 200,000 and stops at the parser's.
        std::string text = R"({"root": )";
        for (int i = 1; i < depth; ++i) {
            text += R"({"name": "N", "children": [)";
        }
        text += R"({"name": "Leaf"})";
        for (int i = 1; i < depth; ++i) {
            text += "]}";
        }
        text += "}";
        TempAssets assets;
        assets.Write("templates/deep.json", text);
        // Every round writes the same path, so a prototype kept from the round before must not
        // answer for the new text.
        platform::Prototypes::Clear();
        if (depth == 256) {
            EXPECT_NO_THROW(platform::Prototypes::Load("templates/deep.json"));
            continue;
        }
        // Past the loader's limit the object is named; far past it, the text is refused before
        // any value is built.
        const std::string why =
            depth == 257 ? "templates/deep.json: object 'N': field 'children': objects nest deeper "
                           "than 256 levels"
                         : "templates/deep.json: invalid JSON: nested deeper than 1024 levels";
        try {
            platform::Prototypes::Load("templates/deep.json");
            FAIL() << depth;
        } catch (const platform::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
    }
}

TEST_F(SceneLoaderTest, LoadSceneSwitchesAtNextFrameAndKeepsPersistentObjects) {
    TempAssets assets;
    assets.Write("scenes/One.json", R"({"objects": [{"name": "InOne"}, {"name": "Keeper"}]})");
    assets.Write("scenes/Two.json", R"({"objects": [{"name": "InTwo"}]})");
    auto& world = host->world();
    world.LoadSceneNow("One");
    world.KeepAcrossScenes(world.Find("Keeper"));
    world.LoadScene("Two");
    // LoadScene only asks for the switch: the old scene stays whole until the next frame.
    EXPECT_NE(world.Find("InOne"), nullptr);
    host->StepFrames(1);
    EXPECT_EQ(world.ActiveSceneName(), "Two");
    EXPECT_EQ(world.Find("InOne"), nullptr);
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_NE(world.Find("InTwo"), nullptr);
}

TEST_F(SceneLoaderTest, BackgroundLoadWaitsForActivation) {
    TempAssets assets;
    assets.Write("scenes/One.json", R"({"objects": [{"name": "InOne"}]})");
    assets.Write("scenes/Two.json", R"({"objects": [{"name": "InTwo"}]})");
    auto& world = host->world();
    world.LoadSceneNow("One");
    auto load = world.LoadSceneInBackground("Two");
    // Progress climbs to 0.9 when the preparation is done and waits there for the activation.
    ASSERT_TRUE(StepUntilReal([&] { return load->progress() >= 0.9f; }));
    // The pause and the 30 frames give a switch that comes too early the chance to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    host->StepFrames(30);
    EXPECT_EQ(world.ActiveSceneName(), "One");
    EXPECT_FALSE(load->IsDone());
    EXPECT_GE(load->progress(), 0.9f);
    // Permission alone changes nothing yet. The switch happens in the frame that follows.
    load->AllowActivation();
    host->StepFrames(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(world.ActiveSceneName(), "Two");
}

TEST_F(SceneLoaderTest, BadBackgroundSceneStopsTheRun) {
    TempAssets assets;
    assets.Write("scenes/Broken.json",
                 R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    auto load = host->world().LoadSceneInBackground("Broken");
    load->AllowActivation();
    // The fault is found while the scene is being prepared, but it has to surface here, on the
    // thread that steps the frames.
    EXPECT_THROW(StepUntilReal([&] { return load->IsDone(); }), platform::ContentError);
}

}  // namespace
