#include "display/DispSrch.h"

#include "display/Mdicform.h"

bool DispSrch_FormInit(TMdiChild& window) {
  window.CloseAfterInit = true;
  return false;
}
