/*
 * Makes the calendar dialog's widgets at fixed pixel positions, wires their signals to the
 * calculating methods, and fills them with lists and captions from the message file. BuildControls
 * has to run first, since FillLists and ApplyTexts write through the pointers it sets, and
 * captions find their labels by the object names given there. The message texts are read in
 * sequence: GetMessage with a number starts a message and GetMessage(0) takes its next line. The
 * order of the reading loops and tables is therefore tied to the order of lines in the message
 * file, and one read too many or too few shifts all the texts after it in that message.
 */
#include "study/AstroCalculator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "core/FormDefaults.h"
#include "core/MessageIds.h"
#include "core/Msgs.h"
#include "core/VCL_FM.h"

// The historical calendar's controls, their texts and the lists of the
// message file; its behaviour is AstroCalculator.cpp.

namespace {

// The months and the days are read line by line, while the kAstro messages are fetched whole as
// lists. Three pairs of those lists belong together row by row: country with Greg, EpochName with
// EpochBeginning, and Cities with Longitudes.
constexpr int kMonthsOfYear = 23;
constexpr int kDaysOfWeek = 11;
constexpr int kAstroCities = 2;
constexpr int kAstroLongitudes = 3;
constexpr int kAstroCountry = 4;
constexpr int kAstroEpochBeginning = 5;
constexpr int kAstroEpochName = 6;
constexpr int kAstroGreg = 7;
constexpr int kAstroEclipseZone = 8;
constexpr uint8_t kHelpAstroCalendar = 5;

// Trims before testing for the colon, so "Year: " becomes "Year". A single colon is removed, and a
// space in front of it would stay.
QString WithoutColon(QString caption) {
  caption = DeleteShortCutKey(caption).trimmed();
  if (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
  return caption;
}

// A turned page's first control that takes the Tab key gets the focus, so
// that the keys work on the page at once; the page itself when it has none.
void FocusFirstControl(QWidget* page) {
  // Qt's focus chain is a ring through the whole window, so the walk ends when it comes back to
  // the page, and isAncestorOf passes over the controls of other pages and of the date area.
  for (QWidget* widget = page->nextInFocusChain(); widget != nullptr && widget != page;
       widget = widget->nextInFocusChain()) {
    // isVisibleTo(page) asks whether the control would show if the page did, so the test also
    // works while the page itself is not yet on screen.
    if (page->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(page) &&
        widget->isEnabled()) {
      // The Tab reason makes a line edit select its text, just as if the reader had tabbed into
      // it.
      widget->setFocus(Qt::TabFocusReason);
      return;
    }
  }
  page->setFocus();
}

}  // namespace

// Only the first "%" divides: "Year%from 1% on" gives the caption "Year" and the hint "from 1%
// on". The hint is copied before the text is cut, as both come from the same string. On false the
// hint keeps whatever it held, so callers pass a fresh one.
bool TAstroCalculator::ExtractHint(QString& text, QString& hint) {
  const qsizetype percent = text.indexOf(QLatin1Char('%'));
  if (percent < 0) return false;
  hint = text.mid(percent + 1);
  text = text.left(percent);
  return true;
}

// Each picture is painted back to front: the second disc covers part of the first, and what stays
// uncovered makes the crescent or the ring.
QPixmap TAstroCalculator::MarkerPicture(TMarkerPicture picture) {
  QPixmap pixmap(16, 16);
  // A new QPixmap has undefined contents, so it must be filled before anything is painted on it.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor sun(230, 170, 0), moon(90, 90, 90), shadow(150, 40, 20);
  switch (picture) {
    case TMarkerPicture::Triangle:
      painter.setBrush(Qt::darkGray);
      painter.setPen(Qt::NoPen);
      painter.drawPolygon(QPolygon({QPoint(3, 5), QPoint(13, 5), QPoint(8, 12)}));
      break;
    case TMarkerPicture::SolarPartial:
      painter.setBrush(sun);
      painter.drawEllipse(1, 3, 10, 10);
      painter.setBrush(moon);
      // A disc of equal size moved 4 pixels to the right leaves a crescent of the sun at the left.
      painter.drawEllipse(5, 3, 10, 10);
      break;
    case TMarkerPicture::SolarTotal:
      painter.setBrush(sun);
      painter.drawEllipse(1, 1, 14, 14);
      painter.setBrush(moon);
      // The 10 pixel disc is centred in the 14 pixel one, which leaves a ring 2 pixels wide.
      painter.drawEllipse(3, 3, 10, 10);
      break;
    case TMarkerPicture::LunarPartial:
      painter.setBrush(Qt::lightGray);
      painter.drawEllipse(1, 3, 10, 10);
      painter.setBrush(shadow);
      // The shadow reaches to x = 20 and is clipped at the picture's edge at 16, so only its left
      // part shows over the moon.
      painter.drawEllipse(6, 1, 14, 14);
      break;
    case TMarkerPicture::LunarTotal:
      painter.setBrush(shadow);
      painter.drawEllipse(1, 1, 14, 14);
      painter.setBrush(QColor(200, 90, 50));
      painter.drawEllipse(4, 4, 8, 8);
      break;
  }
  return pixmap;
}

// Splits "caption%hint" into its two parts; false without "%".

// ---- Making the form ------------------------------------------------------------------

void TAstroCalculator::BuildControls() {
  const auto edit = [](QWidget* parent, const char* name, const QRect& geometry, bool readOnly = false) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    box->setReadOnly(readOnly);
    return box;
  };
  const auto combo = [](QWidget* parent, const char* name, const QRect& geometry, bool editable = false) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    box->setEditable(editable);
    // Without this, Enter in an editable box would add the typed text to its list and upset the
    // fixed rows that the cycle boxes are filled with.
    if (editable) box->setInsertPolicy(QComboBox::NoInsert);
    return box;
  };
  // The object name is the key by which ApplyTexts finds the label again, so a name changed here
  // must be changed in its kOrder table too. labels_ collects the labels in the order they are
  // made, for HasLabelLeadingTo to search.
  const auto label = [this](QWidget* parent, const char* name, const QRect& geometry) {
    auto* text = new TStaticText(parent);
    text->setObjectName(QString::fromLatin1(name));
    text->setGeometry(geometry);
    labels_.push_back(text);
    return text;
  };
  const auto list = [](QWidget* parent, const char* name, const QRect& geometry) {
    auto* box = new QListWidget(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    box->setUniformItemSizes(true);
    return box;
  };
  const auto memo = [](QWidget* parent, const char* name, const QRect& geometry) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    box->setReadOnly(true);
    return box;
  };
  const auto check = [](QWidget* parent, const char* name, const QRect& geometry) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    return box;
  };
  // Makes two arrows of 12 pixels each, stacked to the height of a 24 pixel field. Field `index`
  // owns slots index * 2 (up) and index * 2 + 1 (down), so the month, index 1, has spins_[2] and
  // spins_[3]. The tab order, the connections and NameSpinButtons count on this layout.
  const auto spin = [this](int index, const char* name, int left, int top) {
    for (int half = 0; half < 2; ++half) {
      auto* button = new QToolButton(this);
      button->setObjectName(QString::fromLatin1(name) +
                            (half == 0 ? QStringLiteral("Up") : QStringLiteral("Down")));
      button->setArrowType(half == 0 ? Qt::UpArrow : Qt::DownArrow);
      button->setGeometry(left, top + half * 12, 16, 12);
      spins_[static_cast<size_t>(index * 2 + half)] = button;
    }
  };

  // The date, above the pages: made first, so that Tab takes it first.
  label(this, "Label01", QRect(8, 6, 300, 18));
  edYear_ = edit(this, "edYear", QRect(70, 28, 86, 24));
  spin(0, "sbYear", 157, 28);
  cbMonth_ = combo(this, "cbMonth", QRect(236, 28, 120, 24));
  spin(1, "sbMonth", 357, 28);
  edDay_ = edit(this, "edDay", QRect(420, 28, 40, 24));
  spin(2, "sbDay", 461, 28);
  edHour_ = edit(this, "edHour", QRect(534, 28, 36, 24));
  edMinute_ = edit(this, "edMinute", QRect(574, 28, 36, 24));
  label(this, "Label02", QRect(8, 31, 60, 18));
  label(this, "Label03", QRect(180, 31, 54, 18));
  label(this, "Label04", QRect(380, 31, 38, 18));
  label(this, "Label05", QRect(484, 31, 48, 18));
  cbCountry_ = combo(this, "cbCountry", QRect(70, 60, 286, 24));
  ed1stGreg_ = edit(this, "ed1stGreg", QRect(362, 60, 170, 24), true);
  label(this, "Label06", QRect(8, 63, 60, 18));
  cbIniDate_ = combo(this, "cbIniDate", QRect(70, 92, 286, 24));
  edFirstDay_ = edit(this, "edFirstDay", QRect(362, 92, 170, 24), true);
  label(this, "Label07", QRect(8, 95, 60, 18));
  edJulianDay_ = edit(this, "edJulianDay", QRect(100, 124, 150, 24));
  label(this, "Label08", QRect(8, 127, 90, 18));
  cbDayOfWeek_ = combo(this, "cbDayOfWeek", QRect(362, 124, 120, 24));
  // The reader cannot change the day of the week. Being disabled, the box is also skipped by Tab,
  // although it is named in the tab order below.
  cbDayOfWeek_->setEnabled(false);
  label(this, "Label09", QRect(260, 127, 100, 18));
  lblTypeOfCal_ = label(this, "lblTypeOfCal", QRect(540, 63, 120, 18));
  edLeap_ = edit(this, "edLeap", QRect(664, 60, 50, 24), true);
  btnCalcJulGreg_ = DialogButton(this, "btnCalcJulGreg", QString(), QRect(630, 6, 160, 25));
  btnSetTo12h00m_ = DialogButton(this, "btnSetTo12h00m", QString(), QRect(630, 92, 160, 25));
  btnCalcJD_ = DialogButton(this, "btnCalcJD", QString(), QRect(630, 124, 160, 25));

  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl"));
  pages_->setGeometry(8, 168, 784, 408);
  auto* moons = new QWidget;
  moons->setObjectName(QStringLiteral("tsAstroCalendar"));
  auto* history = new QWidget;
  history->setObjectName(QStringLiteral("tsHistCalendar"));
  auto* preferences = new QWidget;
  preferences->setObjectName(QStringLiteral("tsPreferences"));
  // The pages are made without a parent, and addTab hands them to the tab widget, which then owns
  // them. The order of the three calls has to agree with TPage and with the order of the tab
  // captions in the message.
  pages_->addTab(moons, QString());
  pages_->addTab(history, QString());
  pages_->addTab(preferences, QString());

  // The moons page: the two lists with their markers, the solar and the
  // lunar eclipse.
  const int listHeight = 13 * kMoonRowHeight + 6;
  label(moons, "st101", QRect(8, 4, 300, 18));
  cbNewMoon_ = list(moons, "cbNewMoon", QRect(8, 44, 190, listHeight));
  cbFullMoon_ = list(moons, "cbFullMoon", QRect(226, 44, 190, listHeight));
  label(moons, "st102", QRect(8, 24, 190, 18));
  label(moons, "st103", QRect(226, 24, 190, 18));
  // Thirteen rows is the size of both marker arrays and the number of rows the list height is
  // reckoned for, so the three have to change together.
  for (int row = 0; row < 13; ++row) {
    for (int side = 0; side < 2; ++side) {
      auto* marker = new TImage(moons);
      marker->setObjectName(
          QStringLiteral("%1%2")
              .arg(side == 0 ? QStringLiteral("imgSolEclipse") : QStringLiteral("imgLunEclipse"))
              .arg(row + 1));
      // The lists begin at y = 44, and markers start 3 pixels lower and step by the row height:
      // row 12 stands at 47 + 12 * 18 = 263 and ends at 279, inside the list's end at 284. The x
      // positions lie 2 pixels right of each list, whose right edges are 198 and 416.
      marker->setGeometry((side == 0 ? 200 : 418), 47 + row * kMoonRowHeight, 16, 16);
      marker->setPixmap(MarkerPicture(TMarkerPicture::Triangle));
      // Markers start hidden with the triangle as their picture, so nothing stands beside a row
      // until it is shown on purpose.
      marker->hide();
      (side == 0 ? solarMarkers_ : lunarMarkers_)[static_cast<size_t>(row)] = marker;
    }
  }
  const int right = 446;
  label(moons, "st104", QRect(right, 4, 320, 18));
  // Makes a caption and its read-only result field on one line. The label sits 3 pixels lower so
  // that its text is level with the text in the field. The captions are not tied to the fields, so
  // ApplyTexts names these fields for speech from their hints.
  const auto row = [&](const char* labelName, const char* editName, int top) {
    label(moons, labelName, QRect(right, top + 3, 150, 18));
    return edit(moons, editName, QRect(right + 152, top, 170, 22), true);
  };
  edSolarEclipseTime_ = row("st105", "edSolarEclipseTime", 24);
  edMaxSolarEclipse_ = row("st106", "edMaxSolarEclipse", 48);
  edSolarEclObservable_ = row("st107", "edSolarEclObservable", 72);
  label(moons, "st108", QRect(right, 98, 320, 18));
  edSolarEclipseTime2_ = row("st109", "edSolarEclipseTime2", 118);
  edMaxSolarEclipse2_ = row("st110", "edMaxSolarEclipse2", 142);
  edSolarEclObservable2_ = row("st111", "edSolarEclObservable2", 166);
  label(moons, "st112", QRect(right, 192, 320, 18));
  edStartPartLun_ = row("st113", "edStartPartLun", 212);
  edStartTotalLun_ = row("st114", "edStartTotalLun", 236);
  edMaxLunarEclipse_ = row("st115", "edMaxLunarEclipse", 260);
  // This one wrapped caption serves the two end times and the two shadow magnitudes that follow,
  // which have no labels of their own.
  label(moons, "st116", QRect(right, 287, 150, 34))->setWordWrap(true);
  edEndTotalLun_ = edit(moons, "edEndTotalLun", QRect(right + 152, 284, 170, 22), true);
  edEndPartLun_ = edit(moons, "edEndPartLun", QRect(right + 152, 308, 170, 22), true);
  edLunarShadow_ = edit(moons, "edLunarShadow", QRect(right + 152, 332, 84, 22), true);
  edLunarSemiShadow_ = edit(moons, "edLunarSemiShadow", QRect(right + 238, 332, 84, 22), true);
  reSolarEclipse_ = memo(moons, "reSolarEclipse", QRect(8, 290, 206, 84));
  reLunarEclipse_ = memo(moons, "reLunarEclipse", QRect(220, 290, 218, 84));

  // The cycles page.
  label(history, "st201", QRect(8, 4, 300, 18));
  // Fills a box with the numbers 1 to `count`, starting at `first` and wrapping round. With first
  // 12 and count 28, row 0 holds 12, row 16 holds 28, row 17 holds (11 + 17) % 28 + 1 = 1 and the
  // last row holds 11. Equal rows of two twin boxes thus form a fixed pair: solar 1 goes with 12,
  // and lunar 1 with 17.
  const auto cycleBox = [&](const char* name, int left, int top, int first, int count) {
    QComboBox* box = combo(history, name, QRect(left, top, 60, 24), true);
    for (int i = 0; i < count; ++i) box->addItem(QString::number((first - 1 + i) % count + 1));
    return box;
  };
  cbCyclesSol1_ = cycleBox("cbCyclesSol1", 130, 48, 1, 28);
  cbCyclesSol2_ = cycleBox("cbCyclesSol2", 130, 76, 12, 28);
  cbCyclesLun1_ = cycleBox("cbCyclesLun1", 130, 108, 1, 19);
  cbCyclesLun2_ = cycleBox("cbCyclesLun2", 196, 108, 17, 19);
  cbCyclesIndicts_ = cycleBox("cbCyclesIndicts", 130, 140, 1, 15);
  label(history, "st202", QRect(8, 51, 120, 18));
  label(history, "st203", QRect(8, 79, 120, 18));
  label(history, "st204", QRect(8, 26, 120, 18));
  label(history, "st205", QRect(8, 111, 120, 18));
  label(history, "st206", QRect(8, 143, 120, 18));
  chSolar_ = check(history, "chSolar", QRect(264, 50, 140, 22));
  chLunar_ = check(history, "chLunar", QRect(264, 110, 140, 22));
  chIndict_ = check(history, "chIndict", QRect(264, 142, 140, 22));
  btnCalcCycles_ = DialogButton(history, "btnCalcCycles", QString(), QRect(264, 178, 110, 25));
  label(history, "st207", QRect(8, 182, 120, 18));
  cbCycleList_ = list(history, "cbCycleList", QRect(130, 178, 124, 5 * kMoonRowHeight + 6));
  label(history, "st208", QRect(8, 290, 300, 18));
  label(history, "st209", QRect(8, 315, 120, 18));
  edOlympCycle_ = edit(history, "edOlympCycle", QRect(130, 312, 70, 24));
  label(history, "st210", QRect(8, 345, 120, 18));
  cbOlympYear_ = combo(history, "cbOlympYear", QRect(130, 342, 70, 24), true);
  for (int year = 1; year <= 4; ++year) cbOlympYear_->addItem(QString::number(year));
  btnCalcOlympiade_ = DialogButton(history, "btnCalcOlympiade", QString(), QRect(210, 327, 110, 25));
  const int second = 440;
  lblTypeOfCal2_ = label(history, "lblTypeOfCal2", QRect(second, 4, 320, 18));
  cbCountry2_ = combo(history, "cbCountry2", QRect(second, 26, 320, 24));
  ed1stGreg2_ = edit(history, "ed1stGreg2", QRect(second, 54, 200, 24), true);
  edLeap2_ = edit(history, "edLeap2", QRect(second + 206, 54, 50, 24), true);
  cbIniDate2_ = combo(history, "cbIniDate2", QRect(second, 86, 320, 24));
  edFirstDay2_ = edit(history, "edFirstDay2", QRect(second, 114, 200, 24), true);
  edYear2_ = edit(history, "edYear2", QRect(second, 146, 90, 24), true);
  edMonth2_ = edit(history, "edMonth2", QRect(second + 96, 146, 110, 24), true);
  edDay2_ = edit(history, "edDay2", QRect(second + 212, 146, 50, 24), true);

  // The preferences page.
  label(preferences, "st301", QRect(8, 6, 300, 18));
  for (int mode = 0; mode < 3; ++mode) {
    // The array index is the mode number passed to TimeModeClick, while the object names count
    // from 1. Sharing one parent makes the three buttons exclude each other, as Qt does for radio
    // buttons by default.
    rbTime_[static_cast<size_t>(mode)] = new QRadioButton(preferences);
    rbTime_[static_cast<size_t>(mode)]->setObjectName(QStringLiteral("rbTime%1").arg(mode + 1));
    rbTime_[static_cast<size_t>(mode)]->setGeometry(16, 28 + mode * 26, 260, 22);
  }
  // Stands level with the third radio button, local mean time: 28 + 2 * 26 = 80.
  cbCities_ = combo(preferences, "cbCities", QRect(284, 80, 200, 24));
  label(preferences, "st302", QRect(16, 113, 150, 18));
  edZoneCorrection_ = edit(preferences, "edZoneCorrection", QRect(170, 110, 110, 24), true);
  chBC_ = check(preferences, "chBC", QRect(16, 150, 400, 22));
  chShowHints_ = check(preferences, "chShowHints", QRect(16, 178, 400, 22));
  chShowHints_->setChecked(true);

  cmdExit_ = DialogButton(this, "CmdExit", QStringLiteral("Exit*"), QRect(596, 584, 95, 25));
  cmdHelp_ = DialogButton(this, "CmdHelp", QStringLiteral("Help*"), QRect(697, 584, 95, 25));
  resize(800, 618);
  // Tab goes through the date row by row as it is shown, each row's button
  // at its end, before it reaches the pages.
  SetTabOrder({edYear_,      spins_[0],    spins_[1], cbMonth_,   spins_[2],   spins_[3],
               edDay_,       spins_[4],    spins_[5], edHour_,    edMinute_,   btnCalcJulGreg_,
               cbCountry_,   ed1stGreg_,   edLeap_,   cbIniDate_, edFirstDay_, btnSetTo12h00m_,
               edJulianDay_, cbDayOfWeek_, btnCalcJD_});

  // The buttons and boxes are connected through clicked and activated, which setChecked and
  // setCurrentIndex do not send. The calculating methods can therefore write results into these
  // boxes without starting another calculation. Signals such as toggled or currentIndexChanged
  // would break that.
  connect(cmdExit_, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(cmdHelp_, &QPushButton::clicked, this, [] { TB_Help(kHelpAstroCalendar); });
  // Unlike the others, currentChanged also comes when code turns the page. It is connected after
  // the addTab calls because adding the first page already sends it.
  connect(pages_, &QTabWidget::currentChanged, this, [this] { FocusFirstControl(pages_->currentWidget()); });
  connect(btnCalcJulGreg_, &QPushButton::clicked, this, [this] { CalcAllFromJulGreg(); });
  connect(btnSetTo12h00m_, &QPushButton::clicked, this, [this] { SetTo12h00m(); });
  connect(btnCalcJD_, &QPushButton::clicked, this, [this] { CalcFromJulianDay(); });
  connect(spins_[0], &QToolButton::clicked, this, [this] { SpinYear(1); });
  connect(spins_[1], &QToolButton::clicked, this, [this] { SpinYear(-1); });
  connect(spins_[2], &QToolButton::clicked, this, [this] { SpinMonth(1); });
  connect(spins_[3], &QToolButton::clicked, this, [this] { SpinMonth(-1); });
  connect(spins_[4], &QToolButton::clicked, this, [this] { SpinDay(1); });
  connect(spins_[5], &QToolButton::clicked, this, [this] { SpinDay(-1); });
  connect(cbMonth_, &QComboBox::activated, this, [this] { CalcAllFromJulGreg(); });
  connect(cbCountry_, &QComboBox::activated, this, [this](int i) { CountryChange(i); });
  connect(cbCountry2_, &QComboBox::activated, this, [this](int i) { Country2Change(i); });
  connect(cbIniDate_, &QComboBox::activated, this, [this](int i) { IniDateChange(i); });
  connect(cbIniDate2_, &QComboBox::activated, this, [this](int i) { IniDate2Change(i); });
  connect(cbCities_, &QComboBox::activated, this, [this](int i) { CityChange(i); });
  for (int mode = 0; mode < 3; ++mode)
    connect(rbTime_[static_cast<size_t>(mode)], &QRadioButton::clicked, this,
            [this, mode] { TimeModeClick(mode); });
  connect(chBC_, &QCheckBox::clicked, this, [this](bool checked) { BCClick(checked); });
  // The signal's item is not used: the mouse press has already made the clicked row the current
  // one.
  connect(cbNewMoon_, &QListWidget::itemDoubleClicked, this,
          [this] { PickNewMoon(cbNewMoon_->currentRow()); });
  connect(cbFullMoon_, &QListWidget::itemDoubleClicked, this,
          [this] { PickFullMoon(cbFullMoon_->currentRow()); });
  for (QComboBox* box : {cbCyclesSol1_, cbCyclesSol2_, cbCyclesLun1_, cbCyclesLun2_, cbCyclesIndicts_})
    connect(box, &QComboBox::activated, this, [this, box] { CycleBoxChanged(box); });
  for (QCheckBox* box : {chSolar_, chLunar_, chIndict_})
    connect(box, &QCheckBox::clicked, this, [this] { CalcCycleYears(); });
  connect(btnCalcCycles_, &QPushButton::clicked, this, [this] { CalcFromCycles(); });
  connect(cbCycleList_, &QListWidget::itemDoubleClicked, this, [this] { CalcFromCycles(); });
  connect(btnCalcOlympiade_, &QPushButton::clicked, this, [this] { CalcFromOlympiade(); });
}

// Needs the boxes from BuildControls and may run only once per form, because the names are
// appended to monthNames_ and to the boxes without clearing them first.
void TAstroCalculator::FillLists() {
  (void)GetMessage(kMonthsOfYear);
  for (int month = 0; month < 12; ++month) monthNames_.append(GetMessage(0));
  cbMonth_->addItems(monthNames_);
  (void)GetMessage(kDaysOfWeek);
  for (int day = 0; day < 7; ++day) cbDayOfWeek_->addItem(GetMessage(0));
  // Ends the line by line reading before the whole lists are fetched.
  ClearExcessMessageLines();
  QStringList countries, eras, cities;
  GetMessageList(kAstroCountry, countries);
  GetMessageList(kAstroGreg, switchLines_);
  GetMessageList(kAstroEpochName, eras);
  GetMessageList(kAstroEpochBeginning, epochLines_);
  GetMessageList(kAstroCities, cities);
  GetMessageList(kAstroLongitudes, longitudes_);
  GetMessageList(kAstroEclipseZone, zoneNames_);
  // Compares the lengths of two lists that are used by the same row number. A difference is only
  // reported and the form goes on: with 40 countries and 39 switch lines, row 39 has no partner,
  // so code that looks up a partner line must check the index.
  const auto pair = [](const QStringList& a, const QStringList& b, const char* names) {
    if (a.size() != b.size())
      (void)MessageBox(QStringLiteral("Missing items in %1 messages").arg(QLatin1String(names)),
                       mtInformation, 0, QString());
  };
  pair(countries, switchLines_, "ControlAstroCountry or ControlAstroGreg");
  pair(eras, epochLines_, "ControlAstroEpochName or ControlAstroEpochBeginning");
  pair(cities, longitudes_, "ControlAstroCities or ControlAstroLogitudes");
  // Both country boxes, and likewise both era boxes, get the same list in the same order, so an
  // index means the same line of switchLines_ or epochLines_ whichever box it comes from.
  cbCountry_->addItems(countries);
  cbCountry2_->addItems(countries);
  cbIniDate_->addItems(eras);
  cbIniDate2_->addItems(eras);
  cbCities_->addItems(cities);
}

// Reads two messages from start to end. The first gives the title, 3 tab captions, 42 label lines,
// 5 button captions, 3 radio captions and 5 words for the lunar eclipse; the second gives 5 check
// box lines and 34 hints. It runs once per form, since lunarLabels_ is appended to.
void TAstroCalculator::ApplyTexts() {
  setWindowTitle(GetMessage(kFormAstroCalendar));
  for (int page = 0; page < 3; ++page) pages_->setTabText(page, GetMessage(0));
  // Runs parallel to kOrder: focus[i] is the control that caption kOrder[i] leads to, so entry 30
  // gives edYear_ to "Label02". A null entry is a heading or a caption without a control. When a
  // label is inserted into kOrder, the indices after it must be moved here as well.
  QWidget* focus[42] = {};
  focus[1] = cbNewMoon_;
  focus[2] = cbFullMoon_;
  focus[17] = cbCyclesSol1_;
  focus[18] = cbCyclesSol2_;
  focus[19] = cbCyclesSol1_;
  focus[20] = cbCyclesLun1_;
  focus[21] = cbCyclesIndicts_;
  focus[22] = cbCycleList_;
  focus[24] = edOlympCycle_;
  focus[25] = cbOlympYear_;
  focus[27] = rbTime_[0];
  focus[28] = edZoneCorrection_;
  focus[30] = edYear_;
  focus[31] = cbMonth_;
  focus[32] = edDay_;
  focus[33] = edHour_;
  focus[34] = cbCountry_;
  focus[35] = cbIniDate_;
  focus[36] = edJulianDay_;
  focus[37] = cbDayOfWeek_;
  // The labels in the message's order (st101..st116, st201..st210,
  // lblTypeOfCal2, st301, st302, Label01..Label09, lblTypeOfCal, then the
  // three hidden words).
  static const char* const kOrder[42] = {
      "st101",   "st102",   "st103",   "st104",        "st105",   "st106",         "st107",
      "st108",   "st109",   "st110",   "st111",        "st112",   "st113",         "st114",
      "st115",   "st116",   "st201",   "st202",        "st203",   "st204",         "st205",
      "st206",   "st207",   "st208",   "st209",        "st210",   "lblTypeOfCal2", "st301",
      "st302",   "Label01", "Label02", "Label03",      "Label04", "Label05",       "Label06",
      "Label07", "Label08", "Label09", "lblTypeOfCal", "lblGreg", "lblJulian",     "lblBCExpression"};
  for (int i = 0; i < 42; ++i) {
    // The line is taken before anything is decided about it, so an entry that is skipped below
    // still uses up its line.
    QString caption = GetMessage(0);
    QString hint;
    const bool hinted = ExtractHint(caption, hint);
    const QString name = QString::fromLatin1(kOrder[i]);
    // The last three entries have no label on the form. Their texts are kept in members: the two
    // calendar names with their hints, and the word for years BC in style_.
    if (name == QLatin1String("lblGreg")) {
      gregCaption_ = caption;
      gregHint_ = hinted ? FmtHint(hint) : QString();
      continue;
    }
    if (name == QLatin1String("lblJulian")) {
      julianCaption_ = caption;
      julianHint_ = hinted ? FmtHint(hint) : QString();
      continue;
    }
    if (name == QLatin1String("lblBCExpression")) {
      style_.bcWord = caption.trimmed();
      continue;
    }
    // The search goes down through the tab pages too, so labels are found whichever page they
    // stand on.
    auto* text = findChild<TStaticText*>(name);
    if (text == nullptr) continue;
    SetCaptionForLabel(text, caption, focus[i]);
    if (hinted) text->setToolTip(FmtHint(hint));
  }
  for (QPushButton* button :
       {btnCalcCycles_, btnCalcOlympiade_, btnCalcJulGreg_, btnSetTo12h00m_, btnCalcJD_}) {
    QString caption = GetMessage(0);
    QString hint;
    if (ExtractHint(caption, hint)) button->setToolTip(FmtHint(hint));
    // One leading "#" is dropped from the caption, so "#Day" is shown as "Day".
    if (caption.startsWith(QLatin1Char('#'))) caption.remove(0, 1);
    SetCaptionForButton(button, caption);
  }
  for (QRadioButton* button : rbTime_) SetCaptionForRadioButton(button, GetMessage(0));
  // Takes the first three entries from captions already on the form, so this must come after the
  // label loop. The next five are read from the message, which makes eight in the order given at
  // the member's declaration. The three labels must exist under these names, since the result of
  // the search is used directly.
  for (const char* name : {"st113", "st114", "st115"})
    lunarLabels_.append(WithoutColon(findChild<TStaticText*>(QString::fromLatin1(name))->text()));
  for (int i = 0; i < 5; ++i) lunarLabels_.append(GetMessage(0));
  ClearExcessMessageLines();

  (void)GetMessage(kHintAstroControls);
  // A line with "%" supplies both caption and hint. A line without it is all hint, and the box's
  // caption is then not set here.
  for (QCheckBox* box : {chSolar_, chLunar_, chIndict_, chBC_, chShowHints_}) {
    QString caption = GetMessage(0);
    QString hint;
    if (ExtractHint(caption, hint)) {
      SetCaptionForCheckBox(box, caption);
      box->setToolTip(FmtHint(hint));
    } else {
      box->setToolTip(FmtHint(caption));
    }
  }
  // The order is that of the hint lines in the message. The two null entries hold the place of
  // lines that no control here uses; taking them out would give cbCycleList_ the wrong hint.
  const std::initializer_list<QWidget*> hinted = {edSolarEclipseTime_,
                                                  edMaxSolarEclipse_,
                                                  edSolarEclObservable_,
                                                  edSolarEclipseTime2_,
                                                  edMaxSolarEclipse2_,
                                                  edSolarEclObservable2_,
                                                  edStartPartLun_,
                                                  edStartTotalLun_,
                                                  edMaxLunarEclipse_,
                                                  edEndTotalLun_,
                                                  edEndPartLun_,
                                                  edLunarShadow_,
                                                  edLunarSemiShadow_,
                                                  edOlympCycle_,
                                                  edYear2_,
                                                  edMonth2_,
                                                  edLeap2_,
                                                  edDay2_,
                                                  ed1stGreg2_,
                                                  edFirstDay2_,
                                                  edZoneCorrection_,
                                                  edYear_,
                                                  edDay_,
                                                  edHour_,
                                                  edMinute_,
                                                  edLeap_,
                                                  ed1stGreg_,
                                                  edFirstDay_,
                                                  edJulianDay_,
                                                  cbNewMoon_,
                                                  cbFullMoon_,
                                                  nullptr,
                                                  nullptr,
                                                  cbCycleList_};
  for (QWidget* widget : hinted) {
    QString text = GetMessage(0);
    QString hint;
    // Only the part after "%" counts here, because these controls show no caption of their own.
    if (ExtractHint(text, hint)) text = hint;
    if (widget == nullptr) continue;
    widget->setToolTip(FmtHint(text));
    // A result field has no caption of its own that leads to it (several
    // share one, or none): the hint says what it holds.
    if (!HasLabelLeadingTo(widget)) NameControlAfterCaption(widget, text);
  }
  ClearExcessMessageLines();
  // Comes last because it builds the arrows' names from the label captions set above.
  NameSpinButtons();
}

// Looks at the buddies of the labels, so the answer is only of use once the captions have been
// given their controls in ApplyTexts.
bool TAstroCalculator::HasLabelLeadingTo(const QWidget* control) const {
  for (const TStaticText* text : labels_) {
    if (text->buddy() == control) return true;
  }
  return false;
}

// The arrows beside the year, the month and the day are spoken by that
// field's caption and their direction.
void TAstroCalculator::NameSpinButtons() {
  // The labels of the year, the month and the day, in the order in which BuildControls numbers the
  // arrow pairs.
  const char* const captions[] = {"Label02", "Label03", "Label04"};
  for (size_t field = 0; field < 3; ++field) {
    const auto* caption = findChild<TStaticText*>(QLatin1String(captions[field]));
    // The caption "Year:" yields "Year up" and "Year down". If the label is not found, the name
    // holds the direction alone.
    const QString name = caption != nullptr ? WithoutColon(caption->text()) : QString();
    NameControlAfterCaption(spins_[field * 2], name + QStringLiteral(" up"));
    NameControlAfterCaption(spins_[field * 2 + 1], name + QStringLiteral(" down"));
  }
}
