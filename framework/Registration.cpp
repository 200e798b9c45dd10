/*
 * Runs six component registration functions, once per process; later calls return without doing
 * anything.
 */
#include "framework/Registration.h"

void registerGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  registerFrameworkComponents();
  registerDataComponents();
  registerEditorComponents();
  registerMenuComponents();
  registerServerComponents();
  registerSdkComponents();
}
