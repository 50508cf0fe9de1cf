#pragma once

// Component types of the gameplay scene and its interface.
void RegisterSceneComponents();
