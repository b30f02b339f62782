#include "export_guard.h"
