#include "JetDatabase.h"
