#include "dbbuild/db_builder.h"
