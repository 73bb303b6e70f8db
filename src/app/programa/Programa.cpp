#include "app/programa/Programa.h"

#include "agents/Agentes.h"
#include "agents/ImpresionesVigiladas.h"
#include "core/inicio/Inicio.h"
#include "core/principal/FabricaVentanas.h"
#include "direct_return/AnexosDeclaracion.h"
#include "direct_return/Directo.h"
#include "platform/db/Bibliotecas.h"
#include "platform/ui/Traducciones.h"
#include "registry/Padron.h"
#include "stamps/Sellos.h"

void FijarReglasPrograma() {
    // Whatever the agents and the direct return's annexes store must print: proved at every commit.
    VigilarImpresionesAgentes();
    VigilarImpresionesAnexos();
}

void IniciarPrograma() {
    IniciarComprobacionBibliotecas();
    AnticiparInicio();
}

void PrepararPrograma() {
    InstalarTraduccionesQt();
    RegistrarVentanasNucleo();
    RegistrarVentanasPadron();
    RegistrarVentanasSellos();
    RegistrarVentanasDirecto();
    RegistrarVentanasAgentes();
    FijarReglasPrograma();
}
