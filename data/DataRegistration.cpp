/*
 * Defines registerDataComponents with an empty body, so calling it registers nothing.
 */
#include "game/Registration.h"

void registerDataComponents() {}
