#include "framework/Registration.h"

void registerSdkComponents() {}
