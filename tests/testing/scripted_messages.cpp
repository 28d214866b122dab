#include "scripted_messages.h"
