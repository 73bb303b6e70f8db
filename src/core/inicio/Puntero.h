#pragma once
// The mouse pointer as the maintenance routines set it: hourglass while the
// database is busy, normal again before any message box.
void PunteroEspera();
// Restores the normal pointer (every hourglass set through PunteroEspera).
void PunteroNormal();
