#pragma once

#include "Responder.h"

// An answer with nothing in it but its id.
class SetCustomLoopGroupResponder : public Responder {
public:
    SetCustomLoopGroupResponder();
};
