/*
 * Lays out a query result as printed pages and formats its values as text. disposarLlistat first
 * fixes orientation, widths and left edges from the defined column sizes alone; run() then walks
 * the rows once, closing and opening groups, drawing details and feeding the accumulators that
 * resum() prints and clears. Pages the destination does not want drawn are still laid out, which
 * keeps numbering and breaks the same. A page change needs canviPagina() and then capcalera(),
 * because the second advances the page number.
 */
#include "listings/MotorLlistat.h"

#include <QLocale>
#include <QSqlError>
#include <cmath>

#include "data/BaseDades.h"
#include "listings/TotalsLlistat.h"

namespace listings {

namespace {

const QLocale& locale() {
  static const QLocale l(QLocale::Catalan);
  return l;
}

bool resumMarcat(const FilaTotals& f, Resum r) {
  switch (r) {
    case Resum::Suma:
      return f.suma;
    case Resum::Promig:
      return f.promig;
    case Resum::Maxim:
      return f.max;
    default:
      return f.min;
  }
}

QString etiqueta(Resum r) {
  switch (r) {
    case Resum::Suma:
      return QStringLiteral("Sumes '");
    case Resum::Promig:
      return QStringLiteral("Promitjos '");
    case Resum::Maxim:
      return QStringLiteral("Màxims '");
    default:
      return QStringLiteral("Mínims '");
  }
}

constexpr Resum kResums[]{Resum::Suma, Resum::Promig, Resum::Maxim, Resum::Minim};

// The summary row "table.field" of a column, its table written as the wizard
// offers it.
bool coincideix(const ColumnaLlistat& c, const QString& item) {
  const qsizetype punt = item.indexOf(u'.');
  // A name without a dot matches the field in whichever table the column comes from.
  if (punt < 0) return c.camp.compare(item, Qt::CaseInsensitive) == 0;
  QString taula = taulaEsquema(item.left(punt));
  if (taula.isEmpty()) taula = item.left(punt);
  return c.camp.compare(item.mid(punt + 1), Qt::CaseInsensitive) == 0 &&
         taula.compare(c.taula, Qt::CaseInsensitive) == 0;
}

}  // namespace

Disposicio disposarLlistat(const QVector<ColumnaLlistat>& cols, const OpcionsLlistat& o) {
  const int n = static_cast<int>(cols.size());
  const double z = o.zoom / 100.0;
  Disposicio d;
  // One entry more than there are columns: posX[n] stays 0 until fiColumna() needs the right edge
  // of the last column.
  d.ample = QVector<double>(n + 1, 0);
  d.posX = QVector<double>(n + 1, 0);
  d.visibles = n;
  if (o.nivells > n) return d;
  QVector<int> retallats(n + 1, 0);

  // Widths in the detail font, before the page is known.
  Superficie s{QSizeF()};
  // Must match the size and weight run() uses for detail rows.
  s.setMida(8 * z);
  s.setNegreta(false);
  double total = 0;
  for (int c = o.nivells; c < n; ++c) {
    d.ample[c] = s.ampleText(QString(cols[c].mida, u'X'));
    total += d.ample[c] + 150 * z;
  }
  // The sum is taken back to 100% before it is compared with the unscaled paper. On A4 at 100% the
  // page turns when total passes 12906 twips, but cutting already starts above 9406 in portrait
  // (14338 in landscape), so a row of 11000 stays portrait and is shortened.
  d.apaisada = total / z - 1000 > o.paper.width();
  d.mida = d.apaisada ? o.paper.transposed() * z : o.paper * z;

  // Long text columns give up letters, in rounds, until the row fits.
  const double w = d.mida.width();
  if (total + 2500 * z >= w && o.nivells < n) {
    int c = o.nivells;
    for (int ronda = 1; ronda <= 10000 && total + 2500 * z > w; ++ronda) {
      int tall = 0;
      if (cols[c].tipus == kTipusText || cols[c].tipus == kTipusMemo) {
        const int r = cols[c].mida - retallats[c];
        // The longer a column still is, the more it loses. From 11 to 15 letters it gives one only
        // when ronda, which counts column visits and not passes over the row, is a multiple of
        // ten; at 10 it gives no more.
        tall = r > 200   ? 7
               : r > 150 ? 6
               : r > 120 ? 5
               : r > 100 ? 4
               : r > 75  ? 3
               : r > 50  ? 2
               : r > 15  ? 1
               : r > 10  ? (ronda % 10 == 0 ? 1 : 0)
                         : 0;
      }
      if (tall > 0) {
        retallats[c] += tall;
        const double abans = d.ample[c];
        d.ample[c] = s.ampleText(QString(cols[c].mida - retallats[c], u'X'));
        total += d.ample[c] - abans;
      }
      // A cut of 7 keeps the turn on the same column: while the row does not fit, 255 letters drop
      // to 199 in eight visits, and the ninth takes 6 and passes the turn on.
      if (tall != 7 && ++c >= n) c = o.nivells;
    }
  }
  if (o.nivells < n) {
    d.posX[o.nivells] = o.nivells == 0 ? 500 * z : 1000 * z;
    for (int c = o.nivells + 1; c < n; ++c)
      d.posX[c] = std::round(d.posX[c - 1] + d.ample[c - 1] + 150 * z);
  }
  // A column is drawn when it ends inside the page's right margin; the ones
  // from the first that does not are left out.
  for (int c = o.nivells; c < n; ++c) {
    // The last column has no neighbour and is given 1500 twips, as in fiColumna(); the two must
    // agree or the fit would be judged on another position than the drawn one.
    const double seguent = c + 1 < n ? d.posX[c + 1] : d.posX[c] + 1500 * z;
    const double fi = esNumeric(cols[c].tipus) ? seguent - 150 * z : d.posX[c] + d.ample[c];
    if (fi > w - 500 * z) {
      d.visibles = c;
      for (int k = c; k < n; ++k) d.fora << cols[k].camp;
      break;
    }
  }
  return d;
}

namespace {

// Serves a single run(). It keeps references to the query, columns, options and destination, which
// must outlive it.
class Motor {
 public:
  Motor(QSqlQuery& rs, const QVector<ColumnaLlistat>& cols, const OpcionsLlistat& o, Destinacio& d)
      : rs_(rs), cols_(cols), o_(o), desti_(d), z_(o.zoom / 100.0), s_(QSizeF()) {}

  Dibuix run();

 private:
  double z(double twips) const { return twips * z_; }
  int n() const { return static_cast<int>(cols_.size()); }
  void capcalera();
  void canviPagina();
  void resum(int nivell, const QString& text);
  // Left edge of the next column, against which the numbers of column c are aligned. For the last
  // column the entry is still 0 at the first call and is filled in here, 1500 twips on.
  double fiColumna(int c) {
    if (posX_[c + 1] == 0) posX_[c + 1] = posX_[c] + z(1500);
    return posX_[c + 1];
  }

  QSqlQuery& rs_;
  const QVector<ColumnaLlistat>& cols_;
  const OpcionsLlistat& o_;
  Destinacio& desti_;
  double z_;
  Superficie s_;
  QSizeF mida_;
  int numPagina_ = 0;
  bool ok_ = true;
  QVector<double> ample_, posX_;
  int visibles_ = 0;  // columns drawn, from the first
  QStringList valorsGrup_ = QStringList(kNivellsTotals, QString());
  bool obert_[kNivellsAgrupament] = {};  // the level has a group open
  Acumuladors acc_;
};

// Hands over the finished page and settles whether the next is kept. guardar() has to be read
// before setGuardar() replaces it; numPagina_ still holds the finished page's number.
void Motor::canviPagina() {
  PaginaLlistat p = s_.prendre(mida_);
  if (s_.guardar()) ok_ = desti_.acabarPagina(std::move(p), numPagina_) && ok_;
  s_.setGuardar(desti_.dibuixa(numPagina_ + 1));
}

void Motor::capcalera() {
  ++numPagina_;
  s_.y = 0;
  s_.x = 0;
  s_.liniaBuida(z(12));
  s_.liniaBuida(z(12));
  const double w = s_.amplada();
  s_.setSubratllat(false);
  s_.setCursiva(false);
  s_.x = z(500);
  s_.setNegreta(true);
  s_.setMida(z(16));
  s_.escriure(o_.empresa);
  s_.setMida(z(10));
  s_.setNegreta(false);
  s_.x = w - z(2000);
  s_.escriure(locale().toString(o_.data, QLocale::ShortFormat));
  s_.setMida(z(16));
  s_.acabarLinia();
  s_.x = z(500);
  s_.setNegreta(true);
  s_.setMida(z(12));
  s_.escriure(o_.titol);
  s_.acabarLinia();
  s_.setNegreta(false);
  s_.setMida(z(10));
  s_.x = w - z(2000);
  s_.escriure(QStringLiteral("Pàg ") + QString::number(numPagina_));
  s_.acabarLinia();
  s_.liniaBuida(z(10));
  s_.linia(z(500), s_.y, w - z(1000), s_.y);
  s_.liniaBuida(z(2));
  s_.setCursiva(true);
  s_.setMida(z(9));
  for (int c = o_.nivells; c < visibles_; ++c) {
    const double fi = fiColumna(c);
    QString t = cols_[c].camp;
    if (esNumeric(cols_[c].tipus)) {
      const double limit = fi - z(150);
      double x = limit - s_.ampleText(t);
      // A heading too wide for its numeric column loses letters from the end until it clears the
      // left edge; column 0 is left whole.
      while (c != 0 && !t.isEmpty() && x <= posX_[c]) {
        t.chop(1);
        x = limit - s_.ampleText(t);
      }
      s_.x = x;
    } else {
      s_.x = posX_[c];
    }
    s_.escriure(t);
  }
  s_.setCursiva(false);
  s_.acabarLinia();
  s_.liniaBuida(z(2));
  s_.linia(z(500), s_.y, w - z(1000), s_.y);
  s_.liniaBuida(z(2));
  s_.liniaBuida(z(2));
}

// Prints the marked summaries that have figures, then clears the level. Level 0 is the whole
// report and l + 1 the group of level l.
void Motor::resum(int nivell, const QString& text) {
  s_.acabarLinia();
  s_.setNegreta(true);
  s_.setMida(z(8));
  for (const Resum r : kResums) {
    struct Figura {
      double x;
      QString text;
    };
    QVector<Figura> figures;
    s_.setCursiva(true);
    for (int f = 0; f < o_.resums.size() && f < kFilesTotals; ++f) {
      if (!resumMarcat(o_.resums[f], r)) continue;
      for (int c = o_.nivells; c < visibles_; ++c) {
        if (!coincideix(cols_[c], o_.resums[f].camp)) continue;
        const std::optional<double> v = acc_.figura(r, nivell, c);
        if (!v) continue;
        const QString t = textTotal(*v);
        figures.append({fiColumna(c) - z(150) - s_.ampleText(t), t});
      }
    }
    if (figures.isEmpty()) continue;
    // The label keeps the line when it ends clear of every figure, else it
    // takes a line of its own above them.
    const QString etiq = etiqueta(r) + text + u'\'';
    const double fiEtiqueta = z(500) + s_.ampleText(etiq) + z(150);
    bool lliure = true;
    // With a label 1800 twips wide at 100%, fiEtiqueta is 2450: a single figure starting at 2400
    // sends them all to the next line.
    for (const Figura& f : figures) lliure = lliure && f.x >= fiEtiqueta;
    s_.x = z(500);
    s_.escriure(etiq);
    if (!lliure) s_.acabarLinia();
    for (const Figura& f : figures) {
      s_.x = f.x;
      s_.escriure(f.text);
    }
    s_.acabarLinia();
    s_.setCursiva(false);
    s_.liniaBuida(z(2));
    s_.setMida(z(8));
  }
  acc_.reiniciar(nivell);
  s_.setNegreta(false);
  s_.setCursiva(false);
}

Dibuix Motor::run() {
  Dibuix d;
  if (n() > kMaxCampsLlistat || o_.nivells > n() || o_.nivells > kNivellsAgrupament) return d;
  if (!rs_.next()) {
    // An empty result is a success with pagines 0; a query error leaves ok false.
    d.ok = rs_.lastError().type() == QSqlError::NoError;
    return d;
  }
  const Disposicio disp = disposarLlistat(cols_, o_);
  ample_ = disp.ample;
  posX_ = disp.posX;
  visibles_ = disp.visibles;
  d.apaisada = disp.apaisada;
  d.columnesFora = disp.fora;
  desti_.orientacio(d.apaisada);
  mida_ = disp.mida;
  // The page returned here precedes the first header and is dropped. Whether page 1 is kept must
  // be settled before capcalera() draws on it.
  s_.prendre(mida_);
  s_.setGuardar(desti_.dibuixa(1));

  capcalera();
  do {
    // Tested once per row, ahead of its group summaries and headers. On portrait A4 at 100% a new
    // page begins once y passes 14838.
    if (s_.y > s_.alcada() - z(2000)) {
      canviPagina();
      capcalera();
    }
    // A missing value and a blank one are one group, the empty one; a change
    // of a level closes every level inside it.
    QString grups[kNivellsAgrupament];
    int canvi = o_.nivells;  // the outermost level that changes
    for (int l = 0; l < o_.nivells; ++l) {
      const QVariant v = rs_.value(l);
      // Groups are told apart by their written text: in a double column 1.001 and 1.004 both read
      // "1" and form one group.
      grups[l] = v.isNull() ? QString() : textValor(v, cols_[l].tipus);
      // canvi keeps the first level that differs. When A/B/C is followed by A/D/C it is 1: levels
      // 2 and 1 close, inner first, and both open again although C repeats.
      if (canvi == o_.nivells && (!obert_[l] || grups[l] != valorsGrup_[l])) canvi = l;
    }
    for (int l = o_.nivells - 1; l >= canvi; --l) {
      if (!obert_[l]) continue;
      if (o_.perAgrupament) resum(l + 1, valorsGrup_[l]);
      // Clears the level also when perAgrupament is off and resum() is not called.
      acc_.reiniciar(l + 1);
    }
    for (int l = canvi; l < o_.nivells; ++l) {
      const QString& t = grups[l];
      s_.setMida(z(std::max(12 - l, 9)));
      s_.acabarLinia();
      s_.x = z(500 + 200 * l);
      s_.setNegreta(true);
      s_.setSubratllat(l == 0);
      s_.escriure(cols_[l].camp + QStringLiteral(": ") + t);
      s_.acabarLinia();
      valorsGrup_[l] = t;
      obert_[l] = true;
      s_.setSubratllat(false);
      s_.liniaBuida(z(3));
    }
    s_.setMida(z(8));
    s_.setNegreta(false);
    s_.setSubratllat(false);
    for (int c = o_.nivells; c < visibles_; ++c) {
      const QVariant v = rs_.value(c);
      // A null leaves the column blank and is not accumulated, unlike a stored 0.
      if (v.isNull()) continue;
      QString t = textValor(v, cols_[c].tipus);
      const bool numeric = esNumeric(cols_[c].tipus);
      // A text keeps to its column, shortened with the column when the row
      // did not fit the page: it never runs over the next column's figure.
      if (!numeric) t = s_.retallar(t, ample_[c]);
      s_.x = numeric ? fiColumna(c) - z(150) - s_.ampleText(t) : posX_[c];
      // Accumulated unrounded: 1.004 is written as "1" but enters as 1.004. Columns left off the
      // page are not accumulated.
      if (numeric) acc_.acumular(o_.nivells, c, v.toDouble());
      s_.escriure(t);
    }
    s_.acabarLinia();
    s_.liniaBuida(z(2));
    s_.setMida(z(8));
    if (!ok_) return d;
  } while (rs_.next());
  // next() is false on an error as well as at the end, so a query that breaks midway is reported
  // as failed.
  if (rs_.lastError().type() != QSqlError::NoError) return d;

  if (o_.perAgrupament)
    for (int l = o_.nivells - 1; l >= 0; --l) {
      resum(l + 1, valorsGrup_[l]);
      s_.acabarLinia();
    }
  int tipus = 0;
  for (const Resum r : kResums) {
    bool marcat = false;
    for (int f = 0; f < o_.resums.size() && f < kFilesTotals; ++f)
      marcat = marcat || resumMarcat(o_.resums[f], r);
    tipus += marcat ? 1 : 0;
  }
  s_.setMida(z(8));
  // A label may take a line of its own above its figures.
  if (s_.y > s_.alcada() - z(1000) - 2 * tipus * s_.alcadaLinia()) {
    canviPagina();
    capcalera();
  }
  resum(0, QStringLiteral("Totals"));
  PaginaLlistat darrera = s_.prendre(mida_);
  if (s_.guardar()) ok_ = desti_.acabarPagina(std::move(darrera), numPagina_) && ok_;
  d.ok = ok_;
  d.pagines = numPagina_;
  return d;
}

}  // namespace

// "###,##0.##" and "###,##0" with the separators of the program's locale.
QString textNumero(double v, bool decimals) {
  const long long c = std::llround(std::abs(v) * (decimals ? 100 : 1));
  // Tested after rounding, so -0.004 gives "0" and not "-0".
  if (c == 0) return QStringLiteral("0");
  long long enter = decimals ? c / 100 : c;
  const int fraccio = decimals ? static_cast<int>(c % 100) : 0;
  const QChar grup = locale().groupSeparator().at(0);
  const QChar coma = locale().decimalPoint().at(0);
  char16_t buf[48];
  int n = 48;
  if (fraccio != 0) {
    if (fraccio % 10 != 0) buf[--n] = u'0' + fraccio % 10;
    buf[--n] = u'0' + fraccio / 10;
    buf[--n] = coma.unicode();
  }
  int xifres = 0;
  do {
    if (xifres > 0 && xifres % 3 == 0) buf[--n] = grup.unicode();
    buf[--n] = u'0' + static_cast<int>(enter % 10);
    enter /= 10;
    ++xifres;
  } while (enter > 0);
  if (v < 0) buf[--n] = u'-';
  return QString(reinterpret_cast<const QChar*>(buf + n), 48 - n);
}

// The form is chosen after rounding: 2.004 gives c = 200 and "2", while 1.5 gives 150 and "1,50".
QString textTotal(double v) {
  const long long c = std::llround(v * 100);
  if (c % 100 == 0) return textNumero(v, false);
  QString t = textNumero(v, true);
  // Two decimals always: "1,5" becomes "1,50".
  if (c % 10 == 0) t += u'0';
  return t;
}

QString textValor(const QVariant& v, int tipus) {
  switch (tipus) {
    case kTipusDoble:
    case kTipusSimple:
      return textNumero(v.toDouble(), true);
    case kTipusLlarg:
    case kTipusEnter:
      return textNumero(v.toDouble(), false);
    case kTipusData: {
      const QDate d = data::dataDeSql(v);
      return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : v.toString();
    }
    default:
      break;
  }
  const int id = v.typeId();
  if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::Double ||
      id == QMetaType::Bool) {
    const double x = v.toDouble();
    // A number not below zero gets a blank where the minus would stand: 7 becomes " 7", -7 stays
    // "-7".
    return (x < 0 ? QString() : QStringLiteral(" ")) + v.toString();
  }
  return v.toString();
}

Dibuix dibuixarLlistat(QSqlQuery& rs, const QVector<ColumnaLlistat>& columnes,
                       const OpcionsLlistat& opcions, Destinacio& desti) {
  return Motor(rs, columnes, opcions, desti).run();
}

}  // namespace listings
