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
#include "stamps/ImpresionesSellos.h"
#include "stamps/Sellos.h"

void FijarReglasPrograma() {
    // Whatever the agents, the direct return's annexes and the stamp agents'
    // months store must print: proved at every commit.
    VigilarImpresionesAgentes();
    VigilarImpresionesAnexos();
    VigilarImpresionesSellos();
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
