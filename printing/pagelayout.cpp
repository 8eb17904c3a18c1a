#include "pagelayout.h"
