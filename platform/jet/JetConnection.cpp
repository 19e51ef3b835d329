#include "JetConnection.h"
