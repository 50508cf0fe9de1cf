// Every level of the catalogue plays its stored solution to the end-of-level popup, and none of
// its stored wrong moves gets there.
#include <algorithm>

#include "PuzzleTest.h"
#include "app/Replay.h"
#include "app/Script.h"
#include "platform/Assets.h"
#include "platform/Files.h"
#include "platform/Json.h"

namespace {

std::vector<std::string> CatalogueTemplates() {
    const auto scene = platform::Json::parse(platform::ReadTextFile(
        std::string(QUIBBLE_SOURCE_DIR) + "/assets/scenes/LoadingScene.json"));
    std::vector<std::string> out;
    for (const auto& o : scene["objects"]) {
        for (const auto& c : o.value("components", platform::Json::array())) {
            if (c.value("type", "") == "GameManager") {
                for (const auto& l : c["levels"]) {
                    out.push_back(l["prefabs"].get<std::string>());
                }
            }
        }
    }
    return out;
}

// Whether the level's answer is a part of the screen around it (the level number...) or a
// piece of its question line.
bool AnswersOnScreen(const std::string& path) {
    const auto level = platform::Json::parse(
        platform::ReadTextFile(std::string(QUIBBLE_SOURCE_DIR) + "/assets/" + path));
    const auto& components = level["root"]["components"];
    const auto& children = level["root"]["children"];
    return std::any_of(components.begin(), components.end(),
                       [](const platform::Json& c) {
                           return c.value("answerOnScreen", "None") != "None";
                       }) ||
           std::any_of(children.begin(), children.end(), [](const platform::Json& o) {
               return o.value("name", "") == "QuestionPiece";
           });
}

class LevelScripts : public PuzzleTest, public ::testing::WithParamInterface<std::string> {
protected:
    bool Plays(const std::string& script) {
        OpenLevel<GameplayBase>(GetParam());
        auto events = LoadScript(platform::AssetCache::PathOf(script));
        const float start = platform::Clock::gameTime;
        float last = 0;
        for (auto& e : events) {
            last = std::max(last, e.time);
            e.time += start;
        }
        host->AddScript(std::move(events));
        return host->StepUntil([] { return EndPopupOpen(); }, last + 6);
    }
};

TEST_P(LevelScripts, SolutionWinsAndWrongMovesDoNot) {
    const LevelScripts::ParamType path = GetParam();
    const auto scripts = ScriptsOf(path);
    ASSERT_TRUE(platform::FileExists(platform::AssetCache::PathOf(scripts.solution)))
        << scripts.solution;
    ASSERT_FALSE(scripts.wrong.empty()) << "no wrong-move script next to " << path;
    if (AnswersOnScreen(path)) {
        // This fixture has no screen around the level; replay.level_NN plays it on the real one.
        GTEST_SKIP() << path << " is answered on the gameplay screen";
    }
    EXPECT_TRUE(Plays(scripts.solution)) << scripts.solution;
    for (const auto& wrong : scripts.wrong) {
        EXPECT_FALSE(Plays(wrong)) << wrong;
    }
}

// An empty catalogue has nothing to replay.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelScripts);

INSTANTIATE_TEST_SUITE_P(Catalogue, LevelScripts, ::testing::ValuesIn(CatalogueTemplates()),
                         [](const auto& info) {
                             std::string n = info.param;
                             std::replace_if(
                                 n.begin(), n.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return n;
                         });

}  // namespace
