#pragma once
// The mouse pointer as the maintenance routines set it: hourglass while the
// database is busy, normal again before any message box.
//   { PunteroOcupado espera; ...work...; }   // the hourglass while the guard lives
void PunteroEspera();
// Restores the normal pointer (every hourglass set through PunteroEspera).
void PunteroNormal();

// A scoped hourglass in place of a PunteroEspera/PunteroNormal pair, so that an
// early return or an exception cannot leave it on. A PunteroNormal inside its
// scope (before a message box) ends it early; the guard then restores nothing.
class PunteroOcupado {
public:
    PunteroOcupado();
    ~PunteroOcupado();
    PunteroOcupado(const PunteroOcupado&) = delete;
    PunteroOcupado& operator=(const PunteroOcupado&) = delete;

private:
    int restauracion_;   // PunteroNormal calls made before this guard
};
