/*
 * Registers the puzzle component types under string names and adds the resets for puzzle state
 * that lives in function statics.
 */
#include "puzzles/PuzzleComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/Statics.h"
#include "puzzles/ChangeAnimation.h"
#include "puzzles/GamePlay_Power.h"
#include "puzzles/Gameplay_ChooseAnswer.h"
#include "puzzles/Gameplay_Erase.h"
#include "puzzles/Gameplay_Gesture.h"
#include "puzzles/Gameplay_Kinhlup.h"
#include "puzzles/Gameplay_Kinhlup_mutiple.h"
#include "puzzles/Gameplay_Move.h"
#include "puzzles/Gameplay_Moveout.h"
#include "puzzles/Gameplay_Vetranh.h"
#include "puzzles/PuzzleRandom.h"
#include "puzzles/QuestionPiece.h"

void RegisterPuzzleComponents() {
    auto& r = platform::ComponentRegistry::Get();
    // The name is a separate string, so renaming a class leaves its registered name as it was.
    r.Register<Gameplay_Move>("Gameplay_Move");
    r.Register<Gameplay_Moveout>("Gameplay_Moveout");
    r.Register<Gameplay_Kinhlup>("Gameplay_Kinhlup");
    r.Register<Gameplay_Kinhlup_mutiple>("Gameplay_Kinhlup_mutiple");
    r.Register<Gameplay_ChooseAnswer>("Gameplay_ChooseAnswer");
    r.Register<Gameplay_Erase>("Gameplay_Erase");
    r.Register<Gameplay_Vetranh>("Gameplay_Vetranh");
    r.Register<GamePlay_Power>("GamePlay_Power");
    r.Register<ChangeAnimation>("ChangeAnimation");
    r.Register<QuestionPiece>("QuestionPiece");
    r.Register<Gameplay_Gesture>("Gameplay_Gesture");
    // Listener ids start again from 1 after this, so an id from before the reset must not be given
    // to Stop.
    platform::AddStaticReset([] { InterfaceEvents::Reset(); });
    // Clears only the per-level seed; the generator carries on from where it is.
    platform::AddStaticReset([] { puzzle_random::StopSeedingEachLevel(); });
}
