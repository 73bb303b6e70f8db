#pragma once
// The number symbols the program writes with: the decimal symbol the regional
// check stores at start-up and its thousands symbol. Amounts on screen and
// numbers in reports both follow them.
//   SimboloDecimalNumerico() = ".";          // what the regional check stores
//   QString miles = SimboloMilesNumerico();  // then ","
#include <QString>

// The decimal symbol in use (default ",").
QString& SimboloDecimalNumerico();
// The regional thousands symbol when it differs from the decimal symbol, else
// the other of "." and ",".
QString SimboloMilesNumerico();
