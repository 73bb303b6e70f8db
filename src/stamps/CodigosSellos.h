#pragma once
// The stamp tables' codes, kept in one place: operation kinds, calculation
// kinds with their option captions, agent kinds with their names, and which
// agent kinds each stamp window accepts.
#include <QString>
#include <optional>

// nTipoOper of SellEscr, SellNat and the import and records files.
enum class TipoOperacion { Inmuebles = 1, OtrasEscrituras = 2, Autos = 3, Varios = 4 };

// nTipoCalc of SellEscr, SellVros and SellNat.
enum class TipoCalculo { Alicuota = 1, ValorFijo = 2, Exento = 3 };
// "Alicuota.", "Valor Fijo", "Exento".
QString TextoTipoCalculo(TipoCalculo tipo);
// The kind of a stored code; nullopt for a code outside 1 to 3 (rows an earlier import let through).
std::optional<TipoCalculo> TipoCalculoDeCodigo(int codigo);

// The number a text begins with, blanks skipped ("12a" and "12," are 12, "a" is 0).
qint64 ValorInicial(const QString& texto);
// The deed editor's folio rule, which the import applies too, so every stored
// deed can be opened there: the number the folio begins with is not 0.
bool FolioValido(const QString& folio);

// nSellTipo of 0719ParAgen: 0 none, 1 notary, 2 car registry, 3 various stamps, 4 notary and car registry.
// "Escribano", "Registro Automotor", "Comercios Varios", "Escribano y Reg.Automotor"; "" for 0 or any other.
QString TextoTipoSello(int nSellTipo);

// The stamp windows that test the agent kind (Declaracion: the monthly return, any agent).
enum class VentanaSello { Escrituras, Autos, Varios, Declaracion };
// Whether the window accepts an agent of that kind (0, or no agent row, is never accepted).
bool AgenteAdmitido(int nSellTipo, VentanaSello ventana);
// The TipoSelloFiltro the window sets when it loads, so its pick-list offers the same kinds.
int FiltroSelloDe(VentanaSello ventana);
