#pragma once

#include "Responder.h"

// An answer with nothing in it but its id.
class ProtectProgramResponder : public Responder {
public:
    ProtectProgramResponder();
};
