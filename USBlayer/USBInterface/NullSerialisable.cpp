#include "NullSerialisable.h"
