#pragma once
// Every action type, for code that builds animations.

#include "engine/action.h"
#include "engine/action_manager.h"
#include "engine/composite_actions.h"
#include "engine/ease_actions.h"
#include "engine/instant_actions.h"
#include "engine/interval_actions.h"
