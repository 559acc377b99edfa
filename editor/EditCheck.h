#pragma once
// The note checker. Here so far: the orphan-check switch that the checker,
// the tokenizer and the notes module builder share.

#include <QString>
#include <cstdint>

// The orphan-check state after a line: 0 when the line contains "\-" (a
// fixed-font block begins, whose tokens are not checked), 1 when it contains
// "\+" or "\=", otherwise the state unchanged.
uint8_t SetOrphanCheck(uint8_t state, const QString& line);
