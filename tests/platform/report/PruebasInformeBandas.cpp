/*
 * Builds one banded report with a page header, detail rows whose amount is written by an event,
 * and a footer sum, and lays it out or prints it. The first test lays out three rows and checks
 * each text in page order. The second prints 2000 rows to PDF, reports time and peak memory, then
 * lays out the same report again to count its pages.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>

#include "CarpetaPrueba.h"
#include "platform/report/InformeBandas.h"

#include <sys/resource.h>

namespace {
// A return-like report: header with code-set values, one detail band per row
// whose amount is written by the event, and a report footer with the total.
InformeBandas informe(int filas) {
    InformeBandas r;
    r.definicion.nombre = QStringLiteral("Ar390");
    auto& ph = r.definicion.seccion(TipoSeccion::EncabezadoPagina);
    ph.alto = 20;
    ph.agregar(TipoElemento::Etiqueta, QStringLiteral("LblDestino"), {150, 2, 50, 6});
    ph.agregar(TipoElemento::NumeroPagina, QStringLiteral("LblPagina"), {10, 2, 50, 6});
    auto& det = r.definicion.seccion(TipoSeccion::Detalle);
    det.alto = 6.3;   // 40 rows per page
    det.agregar(TipoElemento::Campo, QStringLiteral("Field1"), {30, 0, 100, 6}).campo = QStringLiteral("cDesClas");
    det.agregar(TipoElemento::Campo, QStringLiteral("FldImporte"), {150, 0, 40, 6});
    auto& rf = r.definicion.seccion(TipoSeccion::PieInforme);
    rf.alto = 4;
    auto& suma = rf.agregar(TipoElemento::Suma, QStringLiteral("LblTg"), {150, 0, 40, 6});
    suma.campo = QStringLiteral("nImporte");
    suma.formato = QStringLiteral("#,###,##0.00");
    Registros datos;
    datos.campos = {QStringLiteral("cDesClas"), QStringLiteral("nImporte"), QStringLiteral("nClasSell")};
    for (int i = 0; i < filas; ++i)
        datos.filas.append({QStringLiteral("Clase %1").arg(i), 10.5, i});
    r.setFilas(datos);
    r.ponerTexto(QStringLiteral("LblDestino"), QStringLiteral("P/ZRT"));
    // FldImporte is bound to no field, so its text comes only from this event: 10.5 formatted
    // gives "10,50".
    r.antesDeImprimir = [](ContextoBanda& b) {
        if (b.seccion.tipo == TipoSeccion::Detalle)
            b.textos[QStringLiteral("FldImporte")] =
                motor_informe::Formatear(b.filas.valor(b.fila, QStringLiteral("nImporte")), QStringLiteral("###,###,##0.00"));
    };
    return r;
}
}

TEST(InformeBandas, EventosTextosYSuma) {
    InformeBandas r = informe(3);
    QList<PaginaInforme> paginas;
    ASSERT_EQ(r.Maquetar(paginas), 0);
    ASSERT_EQ(paginas.size(), 1);
    // Header label and page number come first, then each row's class and amount, then the footer
    // sum of 3 × 10.5 = 31,50.
    EXPECT_EQ(paginas[0].textos(),
              (QStringList{"P/ZRT", "1", "Clase 0", "10,50", "Clase 1", "10,50", "Clase 2", "10,50", "31,50"}));
}

class InformeBandasPdf : public CarpetaPrueba {};

TEST_F(InformeBandasPdf, CincuentaPaginasADosMilRenglones) {
    InformeBandas r = informe(2000);
    QElapsedTimer reloj;
    reloj.start();
    ASSERT_EQ(r.ImprimirPdf(ruta(QStringLiteral("bandas.pdf"))), 0) << r.TextoUltimoError().toStdString();
    const qint64 ms = reloj.elapsed();
    // The peak resident size covers the whole test process so far, not just this print.
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("[ medida  ] 2000 renglones, PDF en %lld ms, memoria máxima %ld KiB\n", static_cast<long long>(ms),
                uso.ru_maxrss);
    QList<PaginaInforme> paginas;
    // At 40 rows a page, 2000 rows give 50 pages.
    ASSERT_EQ(r.Maquetar(paginas), 0);
    EXPECT_EQ(paginas.size(), 50);
    EXPECT_GT(QFile(ruta(QStringLiteral("bandas.pdf"))).size(), 0);
}
