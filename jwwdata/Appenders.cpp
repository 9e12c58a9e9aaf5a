// placeholder
#include "JwwGaibu.h"
