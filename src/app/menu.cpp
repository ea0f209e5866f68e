#include "app/menu.h"

#include "app/startup.h"
#include "platform/keyboard.h"
#include "platform/termination.h"

namespace voziza {

void menuLoop(PackContext& context, MainScreen& mainScreen) {
  mainScreen.drawMainScreen();
  for (;;) {
    mainScreen.showTotals();
    context.screen().setCursor(19, 15);
    int key = context.platform.keyboard.readKey() & 0xFF;
    refreshFirstBaseCounts(context.platform, context.settings);
    context.screen().setCursorShape(CursorShape::kNormal);
    if (key == (key::kF10 & 0xFF)) break;
  }
}

}  // namespace voziza
