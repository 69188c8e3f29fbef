#include "platform/backend/headless/headless_backend.h"
