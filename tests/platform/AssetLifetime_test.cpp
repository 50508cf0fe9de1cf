// Art is made when a level loads and goes when nothing uses it, so memory stays flat however
// many levels are played.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Assets.h"
#include "platform/Prototype.h"
#include "platform/World.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestHost.h"

namespace {

using platform::AssetCache;
using platform::Sprite;

// A catalogue of one level reference.
class PrefabHolder : public platform::Component {
public:
    // Holds the template by its path. The path has to exist when the catalogue is parsed, but what
    // the file says is read only on Instantiate, as the last two tests show.
    platform::PrototypeRef<platform::GameObject> level;
    static void Describe(platform::FieldTable<PrefabHolder>& t) {
        t.Field("level", &PrefabHolder::level);
    }
};

// The two sprites differ just in colour, which is enough to make them separate cache entries. The
// same text serves as the JSON value and as the key given to IsLoaded.
constexpr const char* kRed = "shape:circle?d=8&color=#ff0000";
constexpr const char* kBlue = "shape:circle?d=8&color=#0000ff";

// The sprite text is pasted in without escaping, so it must hold no quote or backslash, or the
// JSON around it would break.
std::string LevelWith(const char* sprite) {
    return std::string(R"({"root": {"name": "Level", "components": [
        {"type": "SpriteRenderer", "sprite": ")") +
           sprite + R"("}]}})";
}

class AssetLifetimeTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        RegisterTestComponent<PrefabHolder>("TestPrefabHolder");
        StartEmpty();
        assets.Write("scenes/Empty.json", R"({"objects": [{"name": "Camera"}]})");
        assets.Write("templates/red.json", LevelWith(kRed));
        assets.Write("templates/blue.json", LevelWith(kBlue));
    }
    // Loads the scene in the background with the template, waits in real time, switches.
    void SwitchWith(const std::string& templatePath) {
        auto& world = host->world();
        // The hook ignores the scene name and is set before the load starts, so the load finds it.
        // It captures its own copy of the path because it stays in the world after this call
        // returns.
        world.sceneTemplates = [templatePath](const std::string&) {
            return std::vector<std::string>{templatePath};
        };
        auto load = world.LoadSceneInBackground("Empty");
        // No frame is stepped here, so progress has to come from outside the frame loop. The wait
        // gives up after 2000 sleeps of 1 ms; 0.9 is where a load stops until activation is
        // allowed.
        for (int i = 0; i < 2000 && load->progress() < 0.9f; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed ASSERT in a helper leaves the helper alone: the test that called it runs on.
        ASSERT_GE(load->progress(), 0.9f);
        load->AllowActivation();
        host->StepFrames(2);
        ASSERT_TRUE(load->IsDone());
    }
    // The reference is a local and gone on return, while the level it made stays in the world.
    platform::GameObject* Show(const std::string& templatePath) {
        platform::PrototypeRef<platform::GameObject> level;
        level.path = templatePath;
        return level.Instantiate();
    }
    TempAssets assets;
};

TEST_F(AssetLifetimeTest, ParsingNamesArtWithoutMakingIt) {
    auto proto = platform::Prototypes::Load("templates/red.json");
    EXPECT_FALSE(AssetCache::IsLoaded<Sprite>(kRed));
    platform::GameObject* level = host->world().Instantiate(*proto);
    EXPECT_TRUE(AssetCache::IsLoaded<Sprite>(kRed));
    host->world().Destroy(level);
    // Destroy waits for the end of the frame, hence the step. The prototype is still held when the
    // check below runs, so a parsed prototype does not keep its art loaded.
    host->StepFrames(1);
    EXPECT_FALSE(AssetCache::IsLoaded<Sprite>(kRed)) << "the last holder took it with it";
}

TEST_F(AssetLifetimeTest, TheBackgroundLoadMakesTheLevelsArtAndTheNextSceneReleasesIt) {
    SwitchWith("templates/red.json");
    EXPECT_TRUE(AssetCache::IsLoaded<Sprite>(kRed)) << "made before the level is shown";
    platform::GameObject* level = Show("templates/red.json");
    ASSERT_NE(level, nullptr);
    const auto* shown = level->GetComponent<platform::SpriteRenderer>();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->GetSprite(), nullptr);

    // Both switches load the scene "Empty", so the template alone decides which art is made. The
    // red level shown above goes away with the scene it was put in.
    SwitchWith("templates/blue.json");
    EXPECT_TRUE(AssetCache::IsLoaded<Sprite>(kBlue));
    EXPECT_FALSE(AssetCache::IsLoaded<Sprite>(kRed)) << "the old level's art outlived it";
}

TEST_F(AssetLifetimeTest, ATemplateIsParsedOnlyWhenInstantiated) {
    assets.Write("templates/broken.json", R"({"root": {"name": "A",)");
    // The catalogue itself is valid and names a file that exists, so it loads and instantiates;
    // the cut-off JSON is met only when the reference is used.
    assets.Write("templates/catalogue.json", R"({"root": {"name": "Catalogue", "components": [
        {"type": "TestPrefabHolder", "level": "templates/broken.json"}]}})");
    auto proto = platform::Prototypes::Load("templates/catalogue.json");
    platform::GameObject* catalogue = host->world().Instantiate(*proto);
    ASSERT_NE(catalogue, nullptr);
    try {
        catalogue->GetComponent<PrefabHolder>()->level.Instantiate();
        FAIL() << "instantiated a broken template";
    } catch (const platform::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("templates/broken.json"), std::string::npos)
            << e.what();
    }
}

TEST_F(AssetLifetimeTest, AMissingTemplateFailsTheParseNamingIt) {
    // This path is never written. Unlike broken contents, a missing file is caught while the
    // catalogue is parsed, which lets the error name the field as well.
    assets.Write("templates/catalogue.json", R"({"root": {"name": "Catalogue", "components": [
        {"type": "TestPrefabHolder", "level": "templates/nope.json"}]}})");
    try {
        platform::Prototypes::Load("templates/catalogue.json");
        FAIL() << "loaded";
    } catch (const platform::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("templates/nope.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("field 'level'"), std::string::npos) << e.what();
    }
}

}  // namespace
