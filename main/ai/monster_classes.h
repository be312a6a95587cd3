// The monster classes, one file each, for the class table and the fighter classes' factory.
#pragma once

#include "main/ai/ai_cripple.h"
#include "main/ai/ai_fatman.h"
#include "main/ai/ai_garcia.h"
#include "main/ai/ai_grandma.h"
#include "main/ai/ai_grandma_child.h"
#include "main/ai/ai_guard.h"
#include "main/ai/ai_incubus.h"
#include "main/ai/ai_judge.h"
#include "main/ai/ai_judge_child.h"
#include "main/ai/ai_messiah.h"
#include "main/ai/ai_puppet.h"
#include "main/ai/ai_schizo.h"
#include "main/ai/ai_smoke_rider.h"
#include "main/ai/ai_stinger.h"
