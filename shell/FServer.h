#pragma once
// The automation interpreter: another program of the same user sends a
// request line (a command word and up to four arguments) and gets one reply
// line, "Reply: " + value or "Error: (n) text <detail>". The commands answer
// questions about the installed Bible versions and move the Bible window to
// a passage; nothing else can be reached through them. GUI thread only.

// The socket transport of older versions: only its left-over file in the
// user data folder is removed. Always 0.
int OpenServerTransportLayer();
void CloseServerTransportLayer();
