#pragma once
#include <string>

#include "platform/Reflect.h"
#include "platform/ui/Text.h"

// A word or a letter of the question line that the level moves itself: its object sits where
// the layout of the current language puts the piece, with a collider for the puzzles to pick,
// and the piece is left out of the question line. `label` (a text on a canvas under this
// object, so that it draws over the question card) shows the piece wherever the object goes.
class QuestionPiece : public platform::Component {
public:
    // The text table's key of the piece, as the question writes it in each language.
    std::string key;
    platform::ObjectRef<platform::Text> label;
    // The collider's least size in world units, so that a finger can take a short piece.
    float minSize = 0.9f;

    static void Describe(platform::FieldTable<QuestionPiece>& t) {
        t.Field("key", &QuestionPiece::key);
        t.Field("label", &QuestionPiece::label);
        t.Field("minSize", &QuestionPiece::minSize);
    }

    void OnFrame() override;
    void DumpState(platform::Json& out) const override;

    // Whether the piece was found in the question line as it stands.
    bool IsLifted() const { return lifted_; }

private:
    // Finds the piece again; moves the object along only while it is still at home.
    void Lift();
    void FollowWithLabel();

    bool lifted_ = false;
    bool placed_ = false;
    bool reported_ = false;
    int revision_ = -1;
    int screenWidth_ = 0, screenHeight_ = 0;
    platform::Vec3 home_;
};
