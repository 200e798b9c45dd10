#include "framework/Registration.h"

void registerMenuComponents() {}
