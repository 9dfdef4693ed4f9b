/*
 * Adds no fields or overrides, so every call goes to Serialisable's own behaviour.
 */
#pragma once

#include "Serialisable.h"

class NullSerialisable : public Serialisable {};
