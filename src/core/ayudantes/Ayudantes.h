#pragma once
// Every shared helper of the windows in one include.
#include "core/ayudantes/ArchivosWindows.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/CajaImporte.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Cuit.h"
#include "core/ayudantes/Digitos.h"
#include "core/ayudantes/Importes.h"
#include "core/ayudantes/Periodos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
