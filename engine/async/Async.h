#pragma once
// Everything a game script needs to write and run routines.
#include "engine/async/CompletionSource.h"
#include "engine/async/Delay.h"
#include "engine/async/Http.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCancelled.h"
#include "engine/async/WaitUntil.h"
