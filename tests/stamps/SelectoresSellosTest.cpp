#include "DialogosPrueba.h"
#include "PruebaVentana.h"
#include "stamps/FrmSellAutos.h"
#include "stamps/FrmSellAutos2.h"
#include "stamps/FrmSellEscr.h"
#include "stamps/FrmSellVros.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

constexpr qint64 kCuit = 20123456786;

class Selectores : public PruebaVentana {
protected:
    void SetUp() override {
        PruebaVentana::SetUp();
        Sql("INSERT INTO SellNat (cCodNat, nTipoOper, cDesNat, nTipoCalc, nValor) VALUES "
            "('N1', 1, 'Compraventa', 1, 1.2), ('N1', 2, 'Mutuo', 2, 150), ('V1', 4, 'Pagaré', 1, 1)");
        Sql("INSERT INTO SellEscr (nCuit, nPeriRet, cEscritura, cFolio, nDia, cCodNat, nTipoCalc, nAlicuota, nTotImpu, nTipoOper) "
            "VALUES (?, 200207, 'ABC', '12', 5, 'N1', 1, 1.15, 1825.5, 1), "
            "(?, 200208, 'X', '1', 9, 'N9', 3, 0, 0, 1), (?, 200207, 'OTRA', '1', 1, 'N1', 2, 0, 150, 2)",
            {kCuit, kCuit, kCuit});
        Sql("INSERT INTO SellVros (nCuit, fFecSello, IdSello, nSecuen, cCodNat, nTipoCalc, nAlicuota, nImpuesto) "
            "VALUES (?, '2002-07-05', 'SELLO-1', 7, 'V1', 1, 1, 3.33)", {kCuit});
        Sql("INSERT INTO SellAuto (nCuit, nRecibo, fOtorgam, fPercep, nAnulado) VALUES "
            "(?, 1234567890, '2002-07-01', '2002-07-02', 0), (?, 15, '2002-07-03', '2002-07-03', 1)", {kCuit, kCuit});
    }
    static QString Celda(SelectorSellos& s, int fila, int columna) {
        return s.grilla()->model()->index(fila, columna).data().toString();
    }
    static void Elegir(SelectorSellos& s, int fila) {
        s.grilla()->setCurrentIndex(s.grilla()->model()->index(fila, 0));
        s.findChild<QPushButton*>(QStringLiteral("cmdSeleccionar"))->click();
    }
};

}  // namespace

TEST_F(Selectores, RespuestasConSusAnchos) {
    FrmSellEscr escr;
    escr.Cargar(kCuit, "e.nTipoOper=1", QStringLiteral("PEREZ"));
    ASSERT_EQ(escr.grilla()->model()->rowCount(), 2);
    EXPECT_EQ(Celda(escr, 0, 0), QStringLiteral("2002-07"));
    EXPECT_EQ(Celda(escr, 0, 5), QStringLiteral("1,15"));   // the rate in the regional symbols
    EXPECT_EQ(Celda(escr, 0, 6), QStringLiteral("1825,50"));
    EXPECT_EQ(Celda(escr, 1, 4), QString());                 // nature not in SellNat
    EXPECT_EQ(Celda(escr, 1, 5), QStringLiteral("Exento"));  // calculation kind 3
    Elegir(escr, 0);
    EXPECT_EQ(escr.respuesta(), QStringLiteral("20123456786200207ABC   12    05"));
    EXPECT_EQ(escr.respuesta().size(), 31);

    FrmSellVros vros;
    vros.Cargar(kCuit, "1=1", QStringLiteral("PEREZ"));
    Elegir(vros, 0);
    EXPECT_EQ(vros.respuesta(), QStringLiteral("2012345678605/07/2002SELLO-1             007"));
    EXPECT_EQ(vros.respuesta().size(), 44);

    FrmSellAutos autos;
    autos.Cargar(kCuit, "1=1", QStringLiteral("PEREZ"));
    ASSERT_EQ(autos.grilla()->model()->rowCount(), 1);   // the annulled receipt is not listed
    Elegir(autos, 0);
    EXPECT_EQ(autos.respuesta(), QStringLiteral("201234567861234567890"));   // 10 digits, whole
    EXPECT_TRUE(dialogos->cajas.isEmpty());
}

TEST_F(Selectores, ListaVaciaPideUnSello) {
    FrmSellEscr escr;
    escr.Cargar(20000000001, "e.nTipoOper=1", QString());
    dialogos->responder(vbOK);
    escr.findChild<QPushButton*>(QStringLiteral("cmdSeleccionar"))->click();
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, QStringLiteral("Debe seleccionar un sello."));
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
    EXPECT_EQ(escr.respuesta(), QString());
    escr.findChild<QPushButton*>(QStringLiteral("cmdCancelar"))->click();
    EXPECT_EQ(escr.respuesta(), QString());
}

TEST_F(Selectores, ErrorDeLaConsultaSeMuestraYRespondeVacio) {
    Sql("DROP TABLE SellAuto");
    FrmSellAutos autos;
    dialogos->responder(vbOK);
    autos.Cargar(kCuit, "1=1", QString());
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].titulo, QStringLiteral("Error"));
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Informacion);
    EXPECT_EQ(autos.grilla()->model()->rowCount(), 0);
}

TEST_F(Selectores, BusquedaDeValuaciones) {
    Sql("DROP TABLE ValVehic");
    Sql("CREATE TABLE ValVehic (marca TEXT, tipo TEXT, descripcio TEXT, id_marca INTEGER, id_tipo INTEGER, "
        "\"92\" REAL, \"93\" REAL, \"94\" REAL, \"95\" REAL, \"96\" REAL, \"97\" REAL, \"98\" REAL, \"99\" REAL, "
        "\"00\" REAL, \"01\" REAL, \"02\" REAL, \"03\" REAL, \"05\" REAL)");
    Sql("INSERT INTO ValVehic (marca, tipo, descripcio, id_marca, id_tipo, \"03\") VALUES "
        "('FIAT', 'SEDAN', 'UNO', 2, 1, 5000), ('FIAT', 'PICKUP', 'STRADA', 2, 2, 0), ('D''ANGELO', 'MOTO', 'X', 1, 3, 0), "
        "('100% MOTOS', 'MOTO', 'Z', 3, 4, 0), ('1000 MOTOS', 'MOTO', 'W', 4, 5, 0)");
    FrmSellAutos2 v;
    auto* bus = v.findChild<QLineEdit*>(QStringLiteral("TxtBus"));
    auto filas = [&] { return v.grilla()->model()->rowCount(); };
    struct Caso {
        const char* nombre;
        const char* texto;
        int filas;
    } casos[] = {{"prefijo_sin_mayusculas", "fia", 2}, {"apostrofe_es_dato", "d'a", 1}, {"porcentaje_es_dato", "100%", 1},
                 {"vacio_lista_todo", "", 5}};
    for (const Caso& c : casos) {
        bus->setText(QString::fromUtf8(c.texto));
        v.SourceDatos();
        EXPECT_EQ(filas(), c.filas) << c.nombre;
    }
    v.SourceDatos();
    const QAbstractItemModel* m = v.grilla()->model();
    QStringList titulos;
    for (int i = 0; i < m->columnCount(); ++i)
        titulos << m->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(titulos.join(QLatin1Char(' ')),
              QStringLiteral("Marca Tipo Modelo 92 93 94 95 96 97 98 99 00 01 02 03"));   // "05" after a gap: not shown

    // Shown as the user meets it: Enter in the search box searches and leaves the picker open.
    v.show();
    v.findChild<QRadioButton*>(QStringLiteral("OptModelo"))->setChecked(true);
    bus->setFocus();
    bus->setText(QStringLiteral("uno"));
    QTest::keyClick(bus, Qt::Key_Return);
    ASSERT_EQ(filas(), 1);
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.respuesta(), QString());
    EXPECT_EQ(v.grilla()->model()->index(0, 14).data().toString(), QStringLiteral("5000,00"));   // column "03"
    Elegir(v, 0);
    EXPECT_EQ(v.respuesta(), QStringLiteral("FIAT").leftJustified(25) + QStringLiteral("UNO").leftJustified(46) +
                                 QStringLiteral("SEDAN").leftJustified(26));
}
