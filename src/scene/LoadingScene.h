#pragma once
#include "platform/Reflect.h"
#include "platform/Routine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

// The first screen of every run: loads the gameplay scene in the background, fills the bar
// over loadTime and lets the gameplay scene in once that time has passed.
class LoadingScene : public platform::Component {
public:
    platform::ObjectRef<platform::Image> progressBar;
    // Taps on it are reported to the levels ("title"), as are taps anywhere ("loading").
    platform::ObjectRef<platform::GameObject> title;
    float loadTime = 3;

    static void Describe(platform::FieldTable<LoadingScene>& t);

    void OnStart() override;
    void OnFrame() override;

private:
    platform::Routine Load();
};
