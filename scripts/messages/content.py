"""The sections of the English message file, by message id.

Each entry is the list of lines after the section's header. Reports (Error,
Status, Warning) have the box caption on line 1 and the text on the lines
after it; questions (Query) have the question itself; both, and every list,
end with "/*". A "%1" takes the caller's detail; "\\n" is a line break in a
box; "&" marks a hot key.
"""

import textwrap

SECTIONS = {}


def wrap(*texts):
    return textwrap.wrap(" ".join(texts), width=74, break_on_hyphens=False)


def lines(ident, *items):
    SECTIONS[ident] = list(items)


def lst(ident, *items):
    SECTIONS[ident] = list(items) + ["/*"]


def report(ident, caption, *text):
    SECTIONS[ident] = [caption] + wrap(*text) + ["/*"]


def query(ident, *text):
    SECTIONS[ident] = wrap(*text) + ["/*"]


# ---- Control ----------------------------------------------------------------

lines(1,
      "Lumvera Bible",
      "Lumvera Bible Messages, Revision 4.28",
      "Maps",
      "https://www.lumverabible.org/help/")

lst(2,  # cities for local mean time
    "Greenwich", "Jerusalem", "Bethlehem", "Nazareth", "Damascus", "Antioch",
    "Alexandria", "Cairo", "Babylon", "Athens", "Corinth", "Ephesus", "Rome",
    "Constantinople", "Paris", "London", "Berlin", "New York", "Washington")
lst(3,  # their longitudes in seconds of time, east positive
    "0", "8451", "8449", "8473", "8706", "8678", "7180", "7497", "10661", "5695",
    "5478", "6562", "2999", "6955", "565", "-31", "3217", "-17761", "-18489")
lst(4,  # countries, paired with the switch days of message 7
    "Italy, Spain, Portugal, Poland", "France", "Catholic Germany", "Protestant Germany",
    "Great Britain and its colonies", "Sweden", "Japan", "Russia", "Greece", "Turkey",
    "Julian calendar only")
lst(5,  # era beginnings, paired with the names of message 6
    "00101",
    "-55090901%Byzantine era of the world: 1 September 5509 BC",
    "-37611007%Jewish era of the world: 7 October 3761 BC",
    "-7530421%Founding of Rome: 21 April 753 BC",
    "-7760701%Olympiad era: 1 July 776 BC",
    "-3121001%Seleucid era: 1 October 312 BC",
    "2840829%Era of the Martyrs (Diocletian): 29 August 284 AD")
lst(6,
    "Anno Domini (AD)", "Era of the World (Byzantine)", "Era of the World (Jewish)",
    "Ab Urbe Condita (Rome)", "Olympiad Era", "Seleucid Era", "Era of the Martyrs")
lst(7,
    "2299161%Gregorian calendar from 15 October 1582",
    "2299227%Gregorian calendar from 20 December 1582",
    "2299527%Gregorian calendar from 16 October 1583",
    "2342032%Gregorian calendar from 1 March 1700",
    "2361222%Gregorian calendar from 14 September 1752",
    "2361390%Gregorian calendar from 1 March 1753",
    "2405160%Gregorian calendar from 1 January 1873",
    "2421639%Gregorian calendar from 14 February 1918",
    "2423480%Gregorian calendar from 1 March 1923",
    "2424517%Gregorian calendar from 1 January 1926",
    "5373558%The Julian calendar is kept throughout")
lst(8,
    "North polar region", "Northern middle latitudes", "Tropics",
    "Southern middle latitudes", "South polar region")
lines(9, "https://www.lumverabible.org/updates/check.htm?revision=99999")
lines(10,
      "Standard Button Captions",
      "OK", "Cancel", "&Help", "E&xit", "&Yes", "&No", "&Browse", "&Apply",
      "Please Confirm", "Error", "Information", "Close")
lines(11, "Days of the Week",
      "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday")
lines(12, "Bible Old New")
lst(13, "Manage Desktops",
      "Load", "Create", "Daily", "Lock/Unlock", "Delete", "Rename", "Save As", "Merge")
lines(14, "Text Editor")
lines(15, "https://www.lumverabible.org/support/errorreport.htm")
lines(16, "Font Objects",
      "Display Text", "Fixed Display Text", "Printer Text", "Fixed Printer Text",
      "Personal Notes", "Editor", "Menus and Dialogs", "Floating Windows")
lines(17, "Greek Parsing Codes",
      # parts of speech
      "N Noun", "A Adjective", "T Definite article", "V Verb", "P Personal pronoun",
      "R Relative pronoun", "C Reciprocal pronoun", "D Demonstrative pronoun",
      "K Correlative pronoun", "I Interrogative pronoun", "X Indefinite pronoun",
      "Q Correlative or interrogative pronoun", "F Reflexive pronoun", "S Possessive pronoun",
      # person and number
      "1S First person singular", "2S Second person singular", "3S Third person singular",
      "1P First person plural", "2P Second person plural", "3P Third person plural",
      "1 First person", "2 Second person", "3 Third person", "S Singular", "P Plural",
      "1D First person dual", "3D Third person dual",
      # case
      "N Nominative", "G Genitive", "D Dative", "A Accusative", "V Vocative",
      # number
      "S Singular", "P Plural",
      # gender
      "M Masculine", "F Feminine", "N Neuter",
      # suffixes
      "S Superlative", "C Comparative", "ABB Abbreviated form", "I Interrogative",
      "N Negative", "ATT Attic form", "P Particle attached", "K Crasis",
      # tense
      "P Present", "I Imperfect", "F Future", "A Aorist", "R Perfect", "L Pluperfect",
      "2F Second future", "2A Second aorist", "2R Second perfect", "2L Second pluperfect",
      "X No tense stated",
      # voice
      "A Active", "M Middle", "P Passive", "E Middle or passive", "D Middle deponent",
      "O Passive deponent", "N Middle or passive deponent", "Q Impersonal active",
      "X No voice stated",
      # mood
      "I Indicative", "S Subjunctive", "O Optative", "M Imperative", "N Infinitive",
      "P Participle",
      # undeclined forms, whole codes
      "CONJ Conjunction", "COND Conditional particle", "PREP Preposition", "INJ Interjection",
      # undeclined forms, by their first part
      "ADV Adverb", "PRT Particle", "ARAM Aramaic word", "HEB Hebrew word",
      "LI Letter", "NUI Numeral", "PRI Proper name", "OI Other indeclinable word")
lst(18,  # progress window captions by operation id, from 0
    "Working",
    "Scanning Drives",
    "Reading the Library",
    "Building the Sound-Alike Word List",
    "Searching",
    "Building the Verse Text",
    "Installing New Modules",
    "Installing Lumvera Bible",
    "Copying Files",
    "Restoring Archive",
    "Copying Verses to the Clipboard",
    "Backing Up Modules",
    "Printing",
    "Loading Dictionary Index",
    "Sorting Dictionary Index",
    "Loading Index",
    "Saving Dictionary Index",
    "Building the Outline",
    "Converting Note",
    "Program Initialization",
    "Loading the Module Catalogue",
    "Loading Desktop")
lst(19,  # library categories: three-digit number, a blank, the name
    "101 Bible Commentaries",
    "102 Bible Dictionaries and Encyclopedias",
    "103 Bible Handbooks and Introductions",
    "104 Topical Bibles and Concordances",
    "105 Bible Atlases and Geography",
    "106 Biblical Languages",
    "111 Church History",
    "112 Biographies",
    "121 Systematic Theology",
    "122 Doctrine and Apologetics",
    "123 Creeds and Confessions",
    "131 Devotional Works",
    "132 Sermons",
    "133 Hymns and Poetry",
    "134 Prayer",
    "141 Christian Living",
    "142 Marriage and Family",
    "151 Missions and Evangelism",
    "152 Pastoral Ministry",
    "161 Prophecy",
    "171 Reference Works",
    "200 System Indexes")
lines(20, "Donation Tax Receipts",
      "Official receipt for income tax purposes",
      "Thank you for your gift.")
lst(21, "Mailing Labels", "Client List", "Donation Summary", "Order Summary",
    "Inventory Report")
lst(22, "Name", "Organisation", "City", "Postal Code", "Telephone")
lines(23, "Months of the Year",
      "January", "February", "March", "April", "May", "June", "July", "August",
      "September", "October", "November", "December")
lines(24, "Bible Version Folders",
      "BibleEng", "BibleFre", "BibleGer", "BibleSpa", "BibleDut", "BibleIty",
      "BiblePor", "BibleRus", "BibleUkr", "BibleOth")
lst(25, "Printer Test",
      "Testing the printer on PRN",
      "Testing the printer on LPT1",
      "Testing the printer on LPT2",
      "No printer answered. Check that it is switched on and connected.")
lines(26, "Automation Errors",
      "Unknown command",
      "Version not installed or not selectable",
      "Reference not recognised",
      "The search found no verse",
      "The search failed",
      "Range not recognised",
      "The server is not open")
lines(27, "Show Form Options", "Show in a new window", "Show in the current window")
lines(28, "System Dictionary",
      "System Dictionary",
      "Exclude: SysLib PPCLib",
      "Include:")
lst(29,
    "Library Works by Author")
lst(30,
    "System Library",
    "Lumvera Bible Library",
    "  English",
    "  Works listed by author \\\\==> &0 &1\\\\",
    "  Works listed by title \\\\==> &0 &2\\\\",
    "Bible Study",
    "  Commentaries",
    "    101",
    "  Dictionaries and Encyclopedias",
    "    102",
    "  Handbooks and Introductions",
    "    103",
    "  Topical Bibles and Concordances",
    "    104",
    "  Atlases and Geography",
    "    105",
    "  Biblical Languages",
    "    106",
    "History",
    "  Church History",
    "    111",
    "  Biographies",
    "    112 WorksByAuthorAndTitle",
    "Theology",
    "  Systematic Theology",
    "    121",
    "  Doctrine and Apologetics",
    "    122",
    "  Creeds and Confessions",
    "    123",
    "  Prophecy",
    "    161",
    "Devotion and Worship",
    "  Devotional Works",
    "    131",
    "  Sermons",
    "    132 WorksByAuthorAndTitle",
    "  Hymns and Poetry",
    "    133",
    "  Prayer",
    "    134",
    "Christian Life and Ministry",
    "  Christian Living",
    "    141",
    "  Marriage and Family",
    "    142",
    "  Missions and Evangelism",
    "    151",
    "  Pastoral Ministry",
    "    152",
    "Reference",
    "  Reference Works",
    "    171",
    "  System Indexes",
    "    200")
lst(31,
    "Bold", "Bold Large", "Bold Small", "Highlight", "Italic", "Large", "Small",
    "Underline", "Greek", "Hebrew", "Latin")
lines(32,
    "Convert HTML or ThML to Lumvera Bible Notes",
    "Convert Bible Text to Note Format",
    "Create a Unique Word List of a Module",
    "Convert an ASCII Note Set to ANSI",
    "Build a Dictionary Index",
    "Autoformat a Note Set",
    "Create an Audio Control File",
    "Summarise the Modules of a CD",
    "Convert Bible Text back to Book Files",
    "Number the Paragraphs of a Book",
    "Create Index Entries from a List",
    "Build an Index for a Note Set",
    "Extract the Footnotes of a Note Set")
lst(33, "User Material Types",
      "Bible Text", "Apocrypha Text", "Koran Text", "Non-Standard Bible Text", "Book",
      "Dictionary", "Greek Lexicon", "Hebrew Lexicon", "Library Index", "Notes",
      "Cross References", "Themes")
lines(34, "[Screen Reader Support]")
lst(35,
    "References",
    "Search",
    "Passage",
    "Notes Greek Hebrew Topic Picture Notes Passage",
    "Picture")

# ---- Error --------------------------------------------------------------------

report(36, "Associated Bible Not Found",
       "The Bible version that this module is written for is not installed:",
       "%1. The default Bible version is used instead.")
report(37, "Associated Bible Not Specified",
       "Choose the Bible version that this module belongs to.")
report(38, "Author Not Specified",
       "Enter the author of this module.")
report(39, "Backup Compression Overflow",
       "A block of the file did not compress and was stored as it is.")
report(40, "Folder Does Not Exist",
       "The folder %1 does not exist.")
report(41, "Backup Not Specified",
       "Choose the backup archive to restore.")
report(42, "Blank Line Missing",
       "Numbered paragraphs must be separated by exactly one blank line.",
       "Check the paragraph after %1.")
report(43, "Bookmark Name",
       "Enter a name for the bookmark.")
report(44, "No Bookmarks",
       "There are no bookmarks yet. Right-click a verse in a text window and",
       "choose BookMark to set one.")
report(45, "Categories Not Specified",
       "Choose at least one library category for this module.")
report(46, "CD Not in Drive",
       "Insert the Lumvera Bible CD into the drive and try again.")
report(47, "Not Enough Disk Space",
       "The audio Bible needs 350 MB of free disk space.")
report(48, "Audio Bible Not Copied",
       "The audio Bible could not be copied to the hard disk.")
report(49, "Bible Stories Not Copied",
       "The Bible picture stories could not be copied to the hard disk.")
report(50, "Bible Version Not Copied",
       "The Bible version could not be copied to the hard disk.")
report(51, "File Not Copied",
       "The file could not be copied.")
report(52, "Pictures Not Copied",
       "The pictures could not be copied to the hard disk.")
report(53, "Lexicon Not Copied",
       "The lexicon could not be copied to the hard disk.")
report(54, "Note Set Not Copied",
       "The note set could not be copied to the hard disk.")
report(55, "Topics Book Not Copied",
       "The book or topics module could not be copied or installed.")
report(56, "Folder Not Created",
       "The folder could not be created.")
report(57, "Greek Lexicon Folders",
       "The folders of the Greek lexicon could not be created.")
report(58, "Hebrew Lexicon Folders",
       "The folders of the Hebrew lexicon could not be created.")
report(59, "Note Index Not Rebuilt",
       "Only a personal note set that is not compiled and not read-only can",
       "be rebuilt.")
report(60, "Note Folders",
       "The folders of the note set could not be created.")
report(61, "Book Folders",
       "The folders of the book or topics module could not be created.")
report(62, "Cross References",
       "No cross-reference module is installed, or its entry for this verse",
       "cannot be read.")
report(63, "Damaged Backup Archive",
       "The backup archive is damaged or a volume is missing.")
report(64, "Damaged Note Set",
       "A note appears twice in the note set.")
report(65, "Folder Not Deleted",
       "The folder could not be deleted.")
report(66, "File Not Deleted",
       "The file could not be deleted.")
report(67, "Desktop Locked",
       "This desktop is locked and cannot be changed. Unlock it first in",
       "Manage Desktops.")
report(68, "Desktop Name",
       "A desktop of that name already exists, or the desktop could not be",
       "renamed.")
report(69, "Duplicate Books",
       "Two monthly book files begin with the same entry. Nothing was",
       "consolidated.")
report(70, "Duplicate Footnote",
       "This footnote marker is used more than twice.")
report(71, "Note Set Name",
       "The name is already used by another module or is not a valid module",
       "name.")
report(72, "Empty Verse List",
       "There is no verse list to show. Search or build a verse list first.")
report(73, "Font Not Installed",
       "A font of the program could not be installed.")
report(74, "Punctuation",
       "A word holds a punctuation mark where none belongs: at its start (check",
       "the spacing around it), inside it (a blank missing after a comma, say),",
       "or a mark * at its end, as Update Old English leaves on each word it",
       "changed: look the change over and remove the *.")
report(75, "No Bible Version",
       "No Bible version could be found. Insert the Lumvera Bible CD and",
       "start the program again.")
report(76, "Too Many Files",
       "Too many files are open. Close some windows and try again.")
report(77, "Unsaved Changes Kept",
       "Changes that were not saved when Lumvera Bible was asked to end were",
       "kept. Each text is open again in the text editor on its note or file,",
       "marked as changed: save it to keep it. A text whose note or file can no",
       "longer be opened stays in its file in the folder Recovered of your data",
       "folder.")
report(78, "A or An",
       "Check the use of a and an here.")
report(79, "Damaged Backup File",
       "A file of the backup archive is damaged: its check value does not",
       "match.")
report(80, "Invalid Command",
       "The command is not known.")
report(81, "Invalid Date",
       "The date does not exist.")
report(82, "Invalid Definition Number",
       "Enter a definition number that the lexicon holds.")
report(83, "Invalid Definition Range",
       "Enter a valid range of definition numbers.")
report(84, "Invalid Folder",
       "The folder does not exist.")
report(85, "Grammar",
       "Check the grammar here.")
report(86, "Invalid Greek or Hebrew Character",
       "This character cannot be used in Greek or Hebrew text:")
report(87, "Invalid Module Code",
       "The module has a module code that the program does not know. It is",
       "not added.")
report(88, "Invalid Range",
       "Enter a valid reference or range for this module.")
report(89, "Invalid Note Control File",
       "The control file of the note set is damaged.")
report(90, "Invalid Note Header",
       "A note must begin with a valid note number or reference.")
report(91, "Invalid Note Header",
       "A note header names a range; each note needs a header of its own.")
report(92, "Invalid Note Set Name",
       "This name is reserved for installation archives. Choose another name.")
report(93, "Invalid Reference",
       "The reference does not name a verse of the Bible.")
report(94, "Invalid File Name",
       "The file could not be opened.")
report(95, "Invalid Print Range",
       "Enter a valid range to print.")
report(96, "Invalid Search Range",
       "Enter a valid search range, such as Ge 1:1 - De 34:12.")
report(97, "Invalid Topic Number",
       "Enter a topic number or name that the module holds.")
report(98, "Invalid Topic Range",
       "Enter a valid range of topic numbers.")
report(99, "Invalid Cross Reference",
       "The cross reference could not be read.")
report(100, "Invalid Verse Reference",
       "The verse reference is not valid.")
report(101, "Page Not Opened",
       "No web browser or viewer could open the page.",
       "Open this address in a web browser: %1")
report(102, "Address Missing", "Enter the address.")
report(103, "City Missing", "Enter the city.")
report(104, "Country Missing", "Enter the country.")
report(105, "Duplicate Index Records", "The index holds duplicate records.")
report(106, "Duplicate Inventory Entry", "This item is already in the inventory.")
report(107, "Invalid Amount", "Enter a valid amount.")
report(108, "Invalid Date Format", "Enter the date as yyyy/mm/dd.")
report(109, "Invalid Dollar Amount", "Enter a valid dollar amount.")
report(110, "Invalid Telephone Number", "Enter a valid telephone or fax number.")
report(111, "Invalid Postal Code", "Enter a valid postal code.")
report(112, "Invalid Quantity", "Enter a valid quantity.")
report(113, "Invalid Record Source", "Choose a valid record source.")
report(114, "Invalid ZIP Code", "Enter a valid ZIP code.")
report(115, "Donor Link Missing", "The donor link entry is missing.")
report(116, "Inventory Information Missing", "Enter the inventory information.")
report(117, "No Donations", "There are no donations for this client.")
report(118, "No Payment Method", "Choose a payment method.")
report(119, "Province Missing", "Enter the province or state.")
report(120, "Missing Note Header",
       "The first separator of the import file must carry a note header.")
report(121, "Missing Note Header",
       "The last separators of the import file must be closed by a separator",
       "with a note header.")
report(122, "Missing Closing Brace",
       "A footnote that was opened with { is not closed with }.")
report(123, "Missing Footnote",
       "This footnote marker appears only once; the footnote or its marker is",
       "missing.")
report(124, "Missing Note",
       "A note is missing in the sequence of the import file.")
report(125, "Missing Definition File",
       "The module definition file was not found.")
report(126, "Missing Note Map",
       "The note map file could not be copied.")
report(127, "Missing Opening Brace",
       "A closing } has no opening {.")
report(128, "Not Saved",
       "The changes could not be saved.")
report(129, "Note Sequence",
       "The notes of the file are not in ascending order.")
report(130, "Obsolete Help",
       "This help system is no longer supported.")
report(131, "Obsolete Module",
       "This module is out of date and is not installed from this CD.")
report(132, "Obsolete Tool Bar",
       "The tool bar of this desktop was made by an older version of the",
       "program and has been reset to the standard buttons.")
report(133, "Obsolete Item",
       "This item is no longer supported.")
report(134, "Dashes",
       "The line holds an odd number of dashes.")
report(135, "Option Not Available",
       "This option is available to power users only. Switch power user mode",
       "on in the Customise dialog.")
report(136, "Out of Disk Space",
       "There is not enough free disk space.")
report(137, "Pocket PC Not Answering",
       "The Pocket PC does not answer. Check its connection.")
report(138, "Pocket PC Copy Error",
       "A file could not be copied to the Pocket PC.")
report(139, "Pocket PC Delete Error",
       "A file could not be deleted on the Pocket PC.")
report(140, "Pocket PC Folder Error",
       "A folder could not be created on the Pocket PC.")
report(141, "Pocket PC Framework",
       "The Pocket PC needs the .NET Compact Framework 2.0 or newer.")
report(142, "No Bibles Selected",
       "Choose at least one Bible to install on the Pocket PC.")
report(143, "Pocket PC Program Running",
       "Close Lumvera Bible on the Pocket PC first.")
report(144, "Exegesis",
       "Choose a Greek or Hebrew lexicon to print the exegesis.")
report(145, "Verse Notes",
       "Choose a note set to print the verse notes.")
report(146, "Printer",
       "No printer could be opened. Check the printer settings.")
report(147, "Print Passage",
       "A verse could not be printed.")
report(148, "Help Not Installed",
       "The help pages were not installed with the program, and no address of",
       "the help pages on the Internet is set. Install the program again with",
       "its help pages to read the help.")
report(149, "Read-Only File",
       "The file is read-only and cannot be changed.")
report(150, "Compression Not Supported",
       "This archive uses a compression that is not supported.")
report(151, "Compression Overflow",
       "A block of the file could not be expanded.")
report(152, "Recycle Bin",
       "The file could not be moved to the recycle bin.")
report(153, "Editor Open",
       "Save and close the text editor before you close the program.")
report(154, "Text Too Long",
       "The text does not fit its place on the form.")
report(155, "Definition Not Read",
       "The definition could not be read.")
report(156, "Note Not Read",
       "The note could not be read.")
report(157, "Topic Not Read",
       "The topic could not be read.")
report(158, "Backup File Not Created",
       "A file of the backup could not be created.")
report(159, "Unmatched Formatting Codes",
       "A formatting code is not closed.")
report(160, "Not Found",
       "No verse was found.")
report(161, "Administrator Rights Needed",
       "The program folder cannot be changed from a standard account. Run the",
       "program as administrator for this command.")

# ---- Form: captions of the dialogs, line 1 the caption ------------------------

lines(162, "About Lumvera Bible", "www.lumverabible.org")
lines(163, "Add Supplementary Material",
      "Material on this medium:", "Copy &everything", "&Copy", "Select",
      "Free disk space:", "Description:", "Audio Bible")
lines(164, "Annotate Bible Text",
      "Verse &text:", "Text &colours:", "Text &styles:", "&Undo", "C&lear")
lines(165, "Astro Calendar",
      # the three pages
      "Moons and Eclipses", "Cycles and Olympiads", "Preferences",
      # the 42 labels
      "Lunar phases of the year:", "&New moons:", "&Full moons:",
      "Solar eclipse:", "Time of greatest eclipse:", "Greatest eclipse:",
      "Where visible:", "Second solar eclipse:", "Time of greatest eclipse:",
      "Greatest eclipse:", "Where visible:", "Lunar eclipse:",
      "Partial phase begins:", "Total phase begins:", "Greatest eclipse:",
      "Total and partial phases end:",
      "Cycles of the year:", "Solar cycle &1:", "Solar cycle &2:",
      "S&olar cycle:", "Lu&nar cycle:", "&Indiction:", "&Cycle list:",
      "Olympiads:", "Olympiad num&ber:", "Olym&piad year:",
      "Calendar:", "Time &zone:", "Zone &correction:",
      "Date and time", "&Year:", "&Month:", "&Day:", "Hou&r:", "Co&untry:",
      "&Era:", "&Julian day:", "Day of &week:",
      "Calendar:", "Gregorian", "Julian", "BC",
      # the buttons: "#" and the caption, then the hint after "%"
      "#Ta&ke year%Take the year chosen in the cycle list",
      "#&From Olympiad%Compute the year from the Olympiad and its year",
      "#Julian/&Gregorian%Convert between the Julian and the Gregorian calendar",
      "#12:&00%Set the time to noon",
      "#Juli&an Day%Compute the date from the Julian day number",
      # the time radio buttons
      "Greenwich mean &time", "Zone time &of this computer", "&Local mean time of a city",
      # the lunar eclipse's lines
      "Total phase ends", "Partial phase ends", "Magnitudes", "Umbra", "Penumbra")
lines(166, "Backup Modules",
      "&Modules:", "Backup &folder:", "Range:", "Compression", "&Off", "O&n",
      "Set R&ange", "&Internet format", "Show &text modules",
      "SpellSys System spelling dictionary",
      "SpellUsr User spelling dictionary",
      "The backup is written: %1",
      "The backup is not finished: what was written of it is removed.",
      "Backups are not kept in %1: the next start would install them from there and remove them. "
      "Choose another folder.")
lines(167, "Text Editor",
      "Find", "Find &what:", "Find &Next", "Find &Previous", "&Count",
      "In the &note set", "Pre&view", "&Edit",
      "Replace", "Find &what:", "Replace w&ith:", "Find &Next", "&Replace",
      "Replace an&d Next", "Replace &All")
lines(168, "Bible Picture Stories", "&Stories:")
lines(169, "Bible Picture Story", "&Previous", "&Next")
lines(170, "Bookmarks", "&Bookmarks:", "&New bookmark:", "&Add", "&Delete", "&Go To")
lines(171, "Print Cheques", "&Print")
lines(172, "Process Books",
      "Edit", "&Account Table", "Book &Entries", "&Bank Statements",
      "E&xtract Criteria", "&Travel Log", "B&udget Entries", "&Missing Cheque List",
      "&Delete Extract File", "&Next Statements", "Ta&x Statement", "Auto &Codes",
      "Reset Che&que No.", "&Vendors",
      "Process", "&Format Internet", "C&heck Entries", "&Roll Forward",
      "C&onsolidate", "Ansi &Import", "Ansi E&xport",
      "Print", "Print E&xtract", "Print &Journal", "Print &Statement",
      "Print &Travel Log", "Print &Entries", "Print &Codes", "Print C&heques",
      "Print &Vendors", "&Select Client", "Output to &Printer", "Print to &File",
      "Print Tax State&ment")
lines(173, "Select Client", "&Client:", "&Year:", "&Month:")
lines(174, "Calendar",
      "Calendar", "&Month:", "&Day:", "&Year:", "&Time:", "Day of &Week:",
      "Julian Period", "J&ulian Day:",
      "Cycles", "&Indiction:", "&Lunar cycle:", "&Solar cycle:",
      "Julian Time", "Julian period year", "Era of the world", "Olympiad",
      "Founding of Rome", "Sabbatical year", "Jubilee year",
      "Calculate", "From &Calendar", "From &Julian Day", "From Cycl&es",
      "Kalends", "Ides", "Nones",
      "Ash Wednesday:", "Easter Sunday:", "Ascension:", "Pentecost:", "Trinity Sunday:")
lines(175, "Compile Module",
      "&Module name:", "Check &blank lines", "Check &a and an", "Check &grammar", "Check &orphan notes",
      "Allow &imbedded brackets", "Create &control file", "&Strict checking (like the editor)",
      "Select a&ll", "&Force compile", "Create &demo module")
lines(176, "Configure Button",
      "&Delete Button", "&Restore Default", "&Icons:", "C&ommands:", "&Short cut:",
      "H&ypertext:", "Hi&nt:", "C&lear")
lines(177, "Configure Lumvera Bible",
      "&Screen reader support", "Copy the &audio Bible CD to the hard disk",
      "Copy the whole &CD to the hard disk", "Installation options",
      "Install su&pplementary material",
      "The configuration was cancelled: Lumvera Bible closes now and asks again at its next start.")
lines(178, "Conversion Tools", "&Tools:", "&Input file:", "&Output file:", "&Parameters:")
lines(179, "Copy CD Files to Disk",
      "Material on the CD:", "Copy &everything", "&Copy", "Copy the whole C&D",
      "&Select", "Copying", "Free disk space:", "Bible Picture Stories", "Audio Bible")
lines(180, "Create a New Desktop", "&Name of the new desktop:")
lines(181, "Create User Material",
      "Basic", "Advanced", "Utilities", "Bible Text",
      "Module &description", "Module &name:", "Module &title:", "Module fo&lder:",
      "Create in the &shared folder", "&Use a module font",
      "&Font:", "Fi&xed font:", "Character &set:",
      "Notes per file", "250", "50", "25", "12", "5", "4",
      "&DOS ASCII text", "&Language:",
      "&Rebuild", "Set &Font", "Set Fixed F&ont",
      "Module t&ype:", "&Index note:", "Associated &Bible:",
      "&Strong's numbers", "Rename &to:", "Rena&me",
      "&Variant readings", "F&ootnotes", "&Large database", "&Case sensitive",
      "&Right to left display", "S&mart scrolling",
      "&Author:", "&Copyright holder:", "Cr&eator:", "Creation date and &place:",
      "Library cate&gories:")
lines(182, "Customise",
      "Preferences", "Tool Bar", "Printer", "Fonts", "Colours", "Editor")
lines(183, "Editor",
      "Smart &mouse move", "Verse style", "&English", "&French", "&German",
      "&Wrap text in the editor", "English grammar &check", "&Tab size:",
      "Ma&ximum lines:", "&System dictionary:", "&User dictionary:")
lines(184, "Fonts",
      "&Fonts:", "Character &set:", "Character &Set", "Select F&ont", "Set &Defaults")
lines(185, "Printer",
      "&Line size:", "&Page size:", "Le&ft margin:", "&Top margin:", "Line &spacing:",
      "P&rinters:", "&English paper size", "&Metric paper size",
      "Sizes in characters and lines", "Print in &colour")
lines(186, "Colours",
      "Set &Text", "Hi&ghlight", "&Background", "Set &Defaults", "Window &class:",
      "&Apply to All Windows", "Set Default for All &Windows",
      "Bible passages", "Search results", "Cross references", "Books and topics",
      "Greek and Hebrew lexicons", "Notes and commentaries", "Text editor",
      "Floating windows")
lines(187, "Tool Bar",
      "Show &tool bar", "Show &window tool bar", "&Icon tool bar",
      "Select &default tool bar", "Show &status line", "Show window t&abs",
      "Icon size", "S&mall", "M&edium", "&Large")
lines(188, "Preferences",
      "&Standard menu captions", "Full &book names in menus", "Sc&reen reader support",
      "&Multi-line window tabs", "&Word wrap", "Automatically &paste into the word processor",
      "Soc&kets", "Scan for the Lumvera Bible &CD", "Scan for the &audio Bible CD",
      "Show hi&nts", "Re&verse Hebrew text", "&Double click activates links",
      "&US spellings", "&Legacy multiple-document windows")
lines(189, "Define the Daily Desktop")
lines(190, "Delete a Desktop", "Delete the desktop \"%1\"?")
lines(191, "Delete Files from the Hard Disk",
      "Installed material:", "&Delete", "Bible Picture Stories", "Audio Bible")
lines(192, "Backup Directory Tree",
      "&Source folder:", "&Target folder:", "Set Tar&get", "Set So&urce",
      "&Quick check", "St&art", "&Edit", "E&xecute")
lines(193, "Edit")
lines(194, "Edit a Text File")
lines(195, "Edit a Note",
      "&Reference:", "&New window", "&Book:", "&Chapter:", "&Verse:", "Note &set:")
lines(196, "Save Note As")
lines(197, "Edit a Book or Lexicon Entry",
      "&Module:", "&Entry:", "&New window")
lines(198, "Save Entry As")
lines(199, "Export a Module",
      "&Module:", "Export &folder:", "&Range:", "Action", "&Append", "Se&quence check",
      "Set Ran&ge", "Ba&tch mode", "Export &verse list", "Changed &since:")
lines(200, "Export a Verse List", "&File:", "Action", "&Append", "&Replace")
lines(201, "Test Help Messages",
      "Topics to test:", "Defective topics:", "&Test", "&Pass", "&Fail", "&Obsolete", "&Write Header")
lines(202, "Import a Module",
      "&Module:", "Import &folder:", "&Range:", "Action", "&Append", "Se&quence check",
      "Set Ran&ge", "Ba&tch mode")
lines(203, "Import a Verse List", "&File:", "Action", "&Append", "&Replace")
lines(204, "Load a Desktop", "&Default Desktop")
lines(205, "Lock or Unlock a Desktop", "Locked")
lines(206, "Client Memo", "&Memo:")
lines(207, "Combine Duplicate Records", "&Records:", "&Combine")
lines(208, "Mailing Configuration", "&Organisation:", "&Address:")
lines(209, "Custom Item", "&Item:", "&Price:")
lines(210, "&Customer File",
      "&Orders", "&Inventory", "In&dex", "&Printer", "&Configure", "&Process Books")
lines(211, "Generate Reports", "&Report:", "&Generate")
lines(212, "Inventory Maintenance", "&Item:", "&Quantity:", "&Price:")
lines(213, "Name and Address", "&Name:", "&Address:", "&City:", "&Province:",
      "&Postal code:", "C&ountry:", "&Telephone:")
lines(214, "Order Detail", "&Item:", "&Quantity:")
lines(215, "Order Summary", "&Orders:")
lines(216, "Order System", "&Client:", "&Orders:")
lines(217, "Print Donation Receipt", "&Print")
lines(218, "Search for Client", "&Search for:", "&Search")
lines(219, "Shipping Information", "&Courier:", "&Service:")
lines(220, "Merge a Desktop")
lines(221, "Check Module",
      "&Module name:", "Check &blank lines", "Check &a and an", "Check &grammar", "Check &orphan notes",
      "Allow &imbedded brackets", "Create &control file", "&Strict checking (like the editor)",
      "Select a&ll", "&Force compile", "Create &demo module")
lines(222, "Module Status",
      "Modules to update", "New modules", "Modules to update", "Installed modules",
      "&Print", "&Update")

# The main window: line 1 its caption, then the captions of the commands 1
# to 109 in command order; "$" and a name offer a command for the tool bar.
lines(223, "Lumvera Bible",
      "&File",                                   # 1
      "&Open",
      "Open &User Material",
      "Edit &Current Note $ Edit Current Note",
      "&Annotate Verse $ Annotate Verse",        # 5
      "&Note $ Edit Note",
      "&Module $ Edit Module",
      "Text &File $ Edit Text File",
      "&Verse List $ Edit Verse List",
      "&Import",                                 # 10
      "&Module $ Import Module",
      "&Verse List $ Import Verse List",
      "&Export",
      "&Module $ Export Module",
      "&Verse List $ Export Verse List",         # 15
      "&Verses To Clipboard $ Verses to Clipboard",
      "&Print $ Print",
      "&Set Printer Options $ Printer Options",
      "E&xit $ Exit",
      "&Edit",                                   # 20
      "Edit &Tools",
      "Check &Module $ Check Module",
      "&Compile Module $ Compile Module",
      "Con&version Tools $ Conversion Tools",
      "Cu&t $ Cut",                              # 25
      "&Copy $ Copy",
      "&Paste $ Paste",
      "&Search",
      "Search for Word or &Phrase $ Phrase Search",
      "&Word Search $ Word Search",              # 30
      "&BookMark $ Bookmarks",
      "&View",
      "&Passage $ Go to Passage",
      "&Verse List $ View Verse List",
      "&Note $ View Note",                       # 35
      "&Definition $ View Definition",
      "&Library $ Library",
      "&Topic $ View Topic",
      "View Dictionar&y $ View Dictionary",
      "&Maps && Charts $ Maps and Charts",       # 40
      "Ne&xt Note $ Next Note",
      "P&revious Note $ Previous Note",
      "Bible &Stories $ Bible Stories",
      "&Cross References $ Cross References",
      "&Strong's Numbers $ Strong's Numbers",    # 45
      "&Footnotes $ Footnotes",
      "&Variants $ Variants",
      "Paragraph &Mode $ Paragraph Mode",
      "Floating Window &Lookup",
      "Floating Window &Word Lookup",            # 50
      "Pro&jector Mode $ Projector Mode",
      "View Meditation &Aid $ Meditation Aid",
      "&Window",
      "&Default Tiling $ Default Tiling",
      "&Cascade $ Cascade",                      # 55
      "Tile &Horizontal $ Tile Horizontal",
      "Tile &Vertical $ Tile Vertical",
      "Tile Vertical &and Horizontal $ Tile Vertical and Horizontal",
      "Lumvera &Bible Style $ Lumvera Bible Style",
      "&Single Window $ Single Window",          # 60
      "C&ustom Cascade $ Custom Cascade",
      "S&ynchronise Scrolling $ Synchronise Scrolling",
      "Open &New Window",
      "C&lose All Windows $ Close All Windows",
      "Arrange &Icons",                          # 65
      "Show &Quick Study Menu $ Quick Study",
      "Des&ktop $ Desktops",
      "&Tools",
      "User &Material Tools",
      "C&ustomise $ Customise",                  # 70
      "Create &User Material $ Create User Material",
      "&Copy CD Files to Disk",
      "&Delete Files From Hard Disk",
      "&Module Status",
      "&Backup $ Backup",                        # 75
      "&Restore $ Restore",
      "&Add Supplementary Material",
      "(reserved)",
      "&PDA Hotsync Interface",
      "Backup Directory &Tree",                  # 80
      "Reconfigure &System",
      "D&iagnostics",
      "Test &Printer",
      "Test &Mouse Buttons",
      "Test &Video Adapter",                     # 85
      "Test &Audio",
      "Test &CD-ROM",
      "&Windows Resources",
      "Reset Pro&gram $ Reset Program",
      "&Calendar $ Calendar",                    # 90
      "&Astro Calendar $ Astro Calendar",
      "&Library",
      "Library &Indexes $ Library Indexes",
      "&Selection Preferences $ Selection Preferences",
      "&Audio",                                  # 95
      "&Read Current Verse $ Read Current Verse",
      "&Start Reading From Current Verse $ Read From Current Verse",
      "&Help",
      "&Getting Started Tutorial $ Tutorial",
      "&What is New",                            # 100
      "&Table of Contents $ Help Contents",
      "Technical &Support",
      "&Lumvera Bible Website",
      "(reserved)",
      "&Ordering Information",                   # 105
      "Submit &Error Report",
      "&Check for Program Updates",
      "&Hall of Shame",
      "&About $ About")                          # 109
lines(224, "Welcome", "&Print Tutorial", "&Accept", "&Reject")
lines(225, "PDA Hotsync Interface",
      "Configuration", "&Modules on the Pocket PC:", "&Destination:",
      "Bibles", "Commentaries", "Books", "Lexicons", "Dictionaries", "Cross References",
      "KJV TSK", "StrongsGrk StrongsHeb",
      "Connecting to the Pocket PC",
      "&Install", "Install the program and the chosen modules on the Pocket PC",
      "&Uninstall", "Remove Lumvera Bible from the Pocket PC",
      "&Get Logs", "Copy the error logs of the Pocket PC to this computer",
      "&Clean Up",
      "Update &Program", "Copy the newest program files to the Pocket PC",
      "Copying", "Deleting", "Creating shortcut", "Library of the Pocket PC")
lines(226, "Select Notes",
      "Versions", "Alternate Versions", "Notes", "Books", "Library", "Dictionaries",
      "Greek", "Hebrew", "Window Tabs", "Select All", "Clear All")
lines(227, "Print",
      "Output Options", "Printer Options", "Versions", "Notes", "Greek", "Hebrew",
      "Two &columns up", "&Double space", "&Exegesis", "Include verse &text",
      "Include verse text &with verse notes", "Include verse &notes",
      "Include cross-reference &verses of notes", "Include &alternate versions",
      "&Range:", "Page t&itle:", "Print verse &list", "&Paragraph mode", "&Copies:",
      "Destination", "&Printer", "C&lipboard", "&File", "File &name:",
      "Set Ran&ge", "Versions:", "V&ersions", "Notes:", "N&otes", "Greek lexicons:",
      "G&reek", "Hebrew &lexicons:", "H&ebrew", "HT&ML file format", "&Split file")
lines(228, "Print Greek Lexicon")
lines(229, "Print Hebrew Lexicon")
lines(230, "Print Notes")
lines(231, "Print Passage")
lines(232, "Greek Lexicons to Print", "Available lexicons:", "Lexicons to print:")
lines(233, "Hebrew Lexicons to Print", "Available lexicons:", "Lexicons to print:")
lines(234, "Notes to Print", "Available notes:", "Notes to print:")
lines(235, "Versions to Print", "Available versions:", "Versions to print:")
lines(236, "Print Verse List")
lines(237, "Reconfigure Lumvera Bible",
      "Additional &module folders:", "&Folder:", "&Add", "&Delete", "Ad&vanced",
      "The program closes now and rebuilds its list of modules at the next start.")
lines(238, "Recovery")
lines(239, "Rename a Desktop", "&New name:")
lines(240, "Quick Study",
      "Library", "Favourites", "Bibles", "Commentaries", "Books", "Greek",
      "Hebrew", "Parallel Bibles", "Dictionaries",
      "&Update",
      "Double click an item to open it",
      "Tick the modules you want to see in the menus",
      "Select &All", "&Clear All")
lines(241, "Restore Backups", "Backup &folder:", "&Archives:", "Free disk space:",
      "%1 is installed. Replace it with the backup?",
      "%1 is restored.")
lines(242, "Save the Desktop As", "&Name of the desktop:")
lines(243, "Search for Word or Phrase",
      "&Search for:", "&Word search", "&Phrase search", "Show in a &new window",
      "Search &range:", "Search &in:", "Set Ran&ge", "Word Search",
      "Search se&veral modules", "Se&lect", "Search the &user verse list",
      "Select &All", "&Clear", "Show &Bibles only", "Show al&ternate versions",
      "Type a word or phrase to search for.")
lines(244, "Alternate Versions", "Available versions:", "Alternate versions:")
lines(245, "Alternate Versions", "Versions shown beside the default version:",
      "Default version:", "Select &Items")
lines(246, "Dictionaries", "Available dictionaries:", "Selected dictionaries:")
lines(247, "Dictionaries", "Dictionaries offered:", "Default dictionary:", "Select &Items")
lines(248, "Greek Lexicons", "Available lexicons:", "Selected lexicons:")
lines(249, "Greek Lexicons", "Greek lexicons offered:", "Default Greek lexicon:", "Select &Items")
lines(250, "Hebrew Lexicons", "Available lexicons:", "Selected lexicons:")
lines(251, "Hebrew Lexicons", "Hebrew lexicons offered:", "Default Hebrew lexicon:", "Select &Items")
lines(252, "Libraries", "Available libraries:", "Selected libraries:")
lines(253, "Libraries", "Libraries offered:", "Default library:", "Select &Items")
lines(254, "Notes", "Available notes:", "Selected notes:")
lines(255, "Notes", "Notes offered:", "Default notes:", "Select &Items")
lines(256, "Modules to Search", "Available modules:", "Modules to search:")
lines(257, "Window Tabs", "Available modules:", "Modules with a window tab:")
lines(258, "Window Tabs", "Modules with a window tab:", "Default:", "Select &Items")
lines(259, "Books", "Available books:", "Selected books:")
lines(260, "Books", "Books offered:", "Default book:", "Select &Items")
lines(261, "Bible Versions", "Available versions:", "Selected versions:")
lines(262, "Bible Versions", "Versions offered:", "Default version:", "Select &Items")
lines(263, "Select Word Processor", "Paste the clipboard into:", "(none)")
lines(264, "Verses to Clipboard",
      "Set Ran&ge", "Clipboard format", "R&TF (formatted text)", "&Plain text",
      "Copy the &user verse list", "Copy &alternate versions", "Include verse &numbers",
      "&Reference:", "&Version:", "Include &Strong's numbers", "Include &footnotes",
      "Include var&iants", "&Copy", "Paragraph &mode")
lines(265, "Note Search", "&Search for:")
lines(266, "Search and Replace", "&Replace with:")
lines(267, "Starting and Ending Range",
      "From &book:", "From &chapter:", "From &verse:", "To b&ook:", "To ch&apter:",
      "To v&erse:", "&Whole Bible", "Old &Testament", "&New Testament")
lines(268, "Spelling Check",
      "Text:", "Skip &Once", "&Skip", "&Add", "&Edit",
      "&Ignore numbers, file names and Internet addresses", "S&tart", "Possible words",
      "&Lookup (word pattern):", "Skip All", "Add All")
lines(269, "Test CD-ROM",
      "Errors:", "The check is complete.", "The check found errors.",
      "Bad file name:", "Bad folder name:", "Mismatch:", "Cannot open:")
lines(270, "Test Mouse Buttons",
      "Left", "Right", "Left and right", "Left double click", "Right double click",
      "Left and right double click")
lines(271, "Test Printer",
      "Make sure the printer is on and has paper, then start the test with OK. When the test"
      " page has come out, press Printer OK.", "&Printer OK")
lines(272, "Test Audio", "&Standard audio", "&DSP audio")
lines(273, "Test Video Adapter", "Read the Help before running this test.")
lines(274, "Getting Started",
      "Choose a topic to learn more:", "&Setup", "&Tutorial", "&Questions", "&How To",
      "T&ips", "Tool &Bar", "&Do not show this menu at start")
lines(275, "Unused")
lines(276, "Verse List",
      "&New entry:", "&Verses:", "&Add", "&Delete", "Chan&ge", "S&ort", "Clea&r",
      "Add Lis&t", "&Load", "&Save", "Save to Clip&board", "Show &Context", "&Insert",
      "&Edit")
lines(277, "Bible Versions to Copy",
      "Copy the Bible versions of these languages:",
      "English", "French", "German", "Spanish", "Dutch", "Italian", "Portuguese",
      "Russian", "Ukrainian", "Other languages")
lines(278, "View a Definition", "&Lexicon:", "&Definition:", "&New window", "&Read Me")
lines(279, "View Library and Dictionary",
      "Library", "&Items:", "Libraries", "Dictionary", "&Entry:", "&Words:",
      "Dictionaries", "E&dit")
lines(280, "View a Note",
      "&Reference:", "&New window", "&Book:", "&Chapter:", "&Verse:", "Note &set:",
      "Rea&d Me", "Open &associated resources")
lines(281, "Go to Passage",
      "&Reference:", "&New window", "&Book:", "&Chapter:", "&Verse:", "V&ersion:",
      "Rea&d Me", "Open &associated resources")
lines(282, "View a Topic", "&Book:", "&Topic:", "&New window", "&Read Me")
lines(283, "Support for the Visually Impaired", "&Read me:", "&Screen reader support")
lines(284, "Windows Resources",
      "Memory load:", "Total physical memory:", "Available physical memory:",
      "Total page file:", "Available page file:", "Total virtual memory:",
      "Available virtual memory:", "Program folder:", "User data folder:",
      "Shared data folder:", "CD folder:", "Audio folder:", "Screen:")
lines(285, "Word Count", "&Word:", "Counts:", "&Case sensitive")
lines(286, "Word Wheel", "Words that sound like it:")

# ---- Hint ---------------------------------------------------------------------

lines(287, "Astro Calendar Hints",
      "&Solar%Look for years with this solar cycle",
      "&Lunar%Look for years with this lunar cycle",
      "Indic&tion%Look for years with this indiction",
      "BC years as &negative numbers%Show years before Christ as negative numbers",
      "&Show hints%Show these hints",
      "Time of the greatest solar eclipse",
      "Magnitude of the greatest solar eclipse",
      "Where the solar eclipse can be seen",
      "Time of the greatest second solar eclipse",
      "Magnitude of the greatest second solar eclipse",
      "Where the second solar eclipse can be seen",
      "Beginning of the partial lunar eclipse",
      "Beginning of the total lunar eclipse",
      "Time of the greatest lunar eclipse",
      "End of the total lunar eclipse",
      "End of the partial lunar eclipse",
      "Magnitude of the umbral lunar eclipse",
      "Magnitude of the penumbral lunar eclipse",
      "Year of the Olympiad cycle",
      "Year of the second date",
      "Month of the second date",
      "Days between the Julian and the Gregorian calendar at the second date",
      "Day of the second date",
      "First day of the Gregorian calendar in the chosen country",
      "First day of the chosen era",
      "Hours and minutes between Universal Time and the chosen time",
      "Year; years before Christ are negative or followed by BC",
      "Day of the month",
      "Hour of the day",
      "Minute of the hour",
      "Days between the Julian and the Gregorian calendar at this date",
      "First day of the Gregorian calendar in the chosen country",
      "First day of the chosen era",
      "Julian day number; whole numbers fall at noon Universal Time",
      "New moons%The new moons of the year",
      "Full moons%The full moons of the year",
      "The time of the chosen new moon",
      "The time of the chosen full moon",
      "Cycles%The cycles of the year")
lines(288, "Text Editor Hints",
      "Save (Ctrl+S)", "Bold", "Italic", "Underline", "Large font", "Small font",
      "Find (Ctrl+F)", "Replace (Ctrl+H)", "Cut (Ctrl+X)", "Copy (Ctrl+C)",
      "Paste (Ctrl+V)", "Greek text", "Hebrew text", "Latin text",
      "Undo to the last checkpoint", "Insert a Unicode character",
      "Help on the text editor (F1)",
      "(Nothing is written here yet.)",
      "Go to the next window")
lines(289, "Tool bar: click an empty button to give it a command",
      "Larger text", "Smaller text", "Load the default desktop", "Customise the program",
      "Reset the program", "Go to the next window")
lines(290, "Move the mouse over a link to see its text; click to open it.")
lines(291, "Right-click to give this button a command")
lines(292, "Press Enter or Esc, or click the text, to close this window")
lines(293, "Right-click for more commands")
lines(294, "Window tool bar",
      "History of this window", "Strong's numbers", "Footnotes", "Paragraph mode",
      "Cross references", "Synchronise scrolling", "Search this window",
      "Annotate the verse", "Bookmark", "Copy to the clipboard", "Print the window",
      "Edit the note", "Read aloud", "Previous", "Next",
      "Larger text", "Smaller text", "Pronounce the word", "Lock this window",
      "This window is locked. Unlock it before you close it.")

# ---- List ---------------------------------------------------------------------

lst(295, "Apt.", "Ave.", "Blvd.", "Dr.", "Rd.", "St.", "Ste.")
lst(296, "Calgary", "Edmonton", "Montreal", "Ottawa", "Toronto", "Vancouver", "Winnipeg")
lst(297, "Canada", "United States", "United Kingdom", "Australia", "New Zealand")
lst(298, "Canada Post", "Courier", "Pick up")
lst(299, "Dr.", "Rev.", "Prof.")
lst(300, "Cash", "Cheque", "Credit Card", "Money Order")
lst(301, "AB", "BC", "MB", "NB", "NL", "NS", "NT", "NU", "ON", "PE", "QC", "SK", "YT")
lst(302, "Mail", "Telephone", "Web", "Walk in")
lst(303, "Client", "Donor", "Vendor")
lst(304, "Regular", "Express", "Priority")
lst(305, "Mr.", "Mrs.", "Ms.", "Miss", "Dr.", "Rev.")
lst(306, "Other")
lst(307, "SysMrk", "SysLib", "SysDct")
lst(308, "File Changed Outside the Editor",  # the text editor's file, changed by another program
      "Another program has changed %1 since it was opened here. Load the changed file?",
      "Another program has changed %1 since it was opened or last saved here. Save this text over it?"
      " Its changes are then lost.",
      "%1 is no longer there: another program deleted or moved it. The text stays open here; save it"
      " to write the file again.")

# ---- PopMenu ------------------------------------------------------------------

lines(309, "Text Editor Menu",
      "&Format", "&Auto Format", "Chec&k", "Spe&lling", "&Save and Exit",
      "&Number Paragraphs", "&Update Old English")
lines(310, "Editor Menu", "Cu&t", "&Copy", "&Paste")
lines(311, "Look-up Window Menu", "&Copy", "&Append")
lines(312, "Text Window Menu",
      "Select &Lexicon",
      "&Next", "&Previous", "Se&lect Note", "C&ontext", "&Verse List", "&Cross References",
      "&Themes", "Clipboar&d Copy", "&Version", "&Strong's Numbers", "Clipboard &Append",
      "&Help", "&Footnotes", "Va&riants", "&User Note", "Copy &Window to Clipboard",
      "Paste from Clipboard", "P&rint Window", "&Edit Note", "&Word Wrap",
      "Copy to Clipboard (RTF)", "Rotate Carousel", "&Alternate Version", "Note &Search",
      "Maximize/Restore", "S&ync Scrolling", "Append to Clipboard (RTF)",
      "&Read Current Verse", "Start Reading from Current Verse", "Pro&nounce Word",
      "BookMar&k", "Word Coun&t", "Show Primary Version &Only", "Next &Book",
      "Next Chap&ter", "Previous B&ook", "Prev&ious Chapter", "Paragraph &Mode",
      "Read Con&tinuously", "Window &List", "Annotate Bible Te&xt", "&Library")
lines(313, "Picture Menu", "&Copy to Clipboard", "&Print", "Print &As Is", "&Help")

# ---- Query: the question, then its explanation -------------------------------

query(314, "Add this module to the window tabs?")
query(315, "No supplementary material was found.",
      "Insert the medium with the supplementary material and search again?")
query(316, "Clear all the data of this form?")
query(317, "The next note has a different topic. Correct it?")
query(318, "You are using the default desktop.",
      "Create a desktop of your own first, so that the default desktop stays",
      "as it is?")
query(319, "This desktop is locked: changes to it will not be saved.",
      "Use it anyway?")
query(320, "The text has been changed. Save the changes?")
query(321, "The text holds embedded footnotes, which the formatting may move.",
      "Go on?")
query(322, "The file already exists. Replace it?")
query(323, "Some of these notes already exist and will be replaced. Go on?")
query(324, "There is not enough space on the disk.",
      "Insert a blank disk and try again?")
query(325, "Insert the next disk of the backup. Try again?")
query(326, "Delete this invoice?")
query(327, "Delete this record?")
query(328, "The record has been changed. Save the changes?")
query(329, "A file could not be installed on the Pocket PC.",
      "Go on with the next file?")
query(330, "The Pocket PC holds the largest number of modules it can take.",
      "Go on anyway?")
query(331, "Connect to the Pocket PC now?",
      "Make sure it is connected to this computer.")
query(332, "Give this tool bar button a new command?")
query(333, "Reset the program? It closes now and rebuilds its list of modules",
      "and its settings at the next start.")
query(334, "Insert the Lumvera Bible CD into the drive. Look again?")
query(335, "Supplementary material was found. Install it?")
query(336, "This window is locked. Show the new text in it anyway?")
query(337, "Show Lumvera Bible on the second monitor?")
query(338, "Open the help pages on the Internet?",
      "Answer No to use the help pages installed with the program.")

# ---- Status ---------------------------------------------------------------------

lst(339, "Licence Agreement",
    "Lumvera Bible is licensed to you for use on your own computers. You may",
    "copy the program and the material that comes with it for your own",
    "study, for your family and for your church.",
    "The modules remain the property of their copyright holders. Modules that",
    "are not in the public domain may not be copied for sale or passed on",
    "separately.",
    "The program is provided as it is, without any warranty. By choosing",
    "Accept you agree to these terms.")
report(340, "Copying", "The files are being copied. Please wait.")
report(341, "Thank You",
       "Thank you for your order.")
report(342, "Modules Added",
       "These modules were added to Lumvera Bible:")
report(343, "Pattern Count",
       "Number of times the pattern was found:")
SECTIONS[344] = ["Sound Test"] + wrap(
    "Click Standard Audio to play a test sound through the standard sound",
    "system, then DSP Audio to test the sound card's own playback. If you hear",
    "nothing, check the volume and the speakers, and see the Help for more.") + ["/*"]

# ---- Warning ----------------------------------------------------------------------

report(345, "Pocket PC Support",
       "The Pocket PC connection software is not installed completely. Install",
       "it again to use the PDA Hotsync Interface.")
report(346, "New Modules",
       "New modules are ready to be installed. The program closes now; start",
       "it again to install them.")
report(347, "Apocrypha Not Installed",
       "No Apocrypha module is installed, so references to the Apocrypha are",
       "not formatted.")
report(348, "Copyright",
       "Respect the copyright of the modules you export: pass on only material",
       "that you may share.")
report(349, "Files Deleted",
       "The material was deleted. The program closes now to update its list",
       "of modules; start it again.")
report(350, "Out of Stock",
       "This item is out of stock.")
report(351, "Postage Meter",
       "Check the postage meter before you print.")
report(352, "New Fonts",
       "New fonts were added to the system. Restart the computer if the text",
       "does not show correctly.")
report(353, "No Audio Bible",
       "No audio Bible is installed.")
report(354, "Nothing Exported",
       "No notes were exported.")
report(355, "Nothing Imported",
       "No notes were imported.")
report(356, "Obsolete Module",
       "This module is in an old combined format and cannot be used as a",
       "version here.")
report(357, "Obsolete Install Program",
       "This install program is out of date. Use the install program of the",
       "newest CD.")
SECTIONS[358] = ["Obsolete Bible Versions"] + wrap(
    "These module folders hold versions in an old format that this program no",
    "longer reads. Install the new versions from the newest CD:") + ["/*"]
lst(359,
    "This Version Is Out of Date",
    "This version of Lumvera Bible is out of date.",
    "A newer version with new modules and corrections is available from the",
    "Lumvera Bible website.")
report(360, "Screen Resolution",
       "Lumvera Bible works best on a screen at least 1024 pixels wide.")
report(361, "Undefined Modules",
       "Some modules are not defined in the module catalogue and were skipped.")
lst(362,
    "Unsupported Windows Version",
    "This version of Windows is not supported by Lumvera Bible.",
    "Some functions may not work as described.")
report(363, "Not Installed",
       "Nothing of this kind is installed yet, so there is nothing to show.",
       "The help page tells how to add it: %1")
