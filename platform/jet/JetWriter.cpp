#include "JetWriter.h"
