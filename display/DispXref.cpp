#include "display/DispXref.h"

#include "display/Mdicform.h"

bool DispXref_FormInit(TMdiChild& window) {
  window.CloseAfterInit = true;
  return false;
}
