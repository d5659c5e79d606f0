/*
 * Rewrites the text on enabling and whenever the bindings' version differs from the one noted at
 * the last write, so an unchanged frame costs one comparison.
 */
#include "player/KeyHelpText.h"

#include "platform/input/KeyBindings.h"
#include "platform/ui/Text.h"
#include "player/ControlActions.h"

using namespace platform;

void KeyHelpText::OnEnable() { Write(); }

void KeyHelpText::Update() {
  if (controls::Bindings(*engine).Version() != seen_) Write();
}

void KeyHelpText::Write() {
  seen_ = controls::Bindings(*engine).Version();
  if (Text* t = GetComponent<Text>()) t->text = controls::HelpText(*engine, column);
}
