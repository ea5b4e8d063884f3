#include "TavloShapes.h"
