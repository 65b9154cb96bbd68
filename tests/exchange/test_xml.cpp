// The XML writer's exact bytes and path rules, and the reader's refusals.
#include "U_ExportToXML.h"
#include "U_ImportFromXML.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kalvero {
namespace {

// Shared prefix of the byte-exact comparisons below. CR LF ends the declaration, and the expected
// trees that follow have no indentation or final line break, so any change of layout fails these
// tests.
const QByteArray Decl = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\r\n";

TEST(ExportToXML, NewWriterSavesDeclarationAndEmptyRoot) {
    QTemporaryDir dir;
    TZorv_ExportToXML w;
    const QString path = dir.filePath(QStringLiteral("a.xml"));
    ASSERT_TRUE(w.SaveToFile(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // No SetRoot call comes first, so the root name here is the writer's own default.
    EXPECT_EQ(f.readAll(), Decl + "<Hestrin/>");
    EXPECT_EQ(w.XmlText, Decl + "<Hestrin/>");
    // The target folder does not exist: saving returns false instead of creating it.
    EXPECT_FALSE(w.SaveToFile(dir.filePath(QStringLiteral("no/such/folder/a.xml"))));
}

TEST(ExportToXML, SetRootTwiceKeepsOnlyTheSecond) {
    TZorv_ExportToXML w;
    w.SetRoot(QStringLiteral("A"));
    // Gives the first root a child, so that anything surviving the second SetRoot would show in
    // the text.
    w.SetElement(nullptr, QStringLiteral("x"), {}, QStringLiteral("1"));
    w.SetRoot(QStringLiteral("B"));
    EXPECT_EQ(w.GetXmlText(), Decl + "<B/>");
}

TEST(ExportToXML, AddElementMakesOneLevelAtATime) {
    TZorv_ExportToXML w;
    w.SetRoot(QStringLiteral("R"));
    w.AddElement(QStringLiteral("a"), {});
    // First step exists, second does not: only the second is made, with the text.
    w.AddElement(QStringLiteral("a/b/c"), QStringLiteral("t1"));
    EXPECT_EQ(w.GetXmlText(), Decl + "<R><a><b>t1</b></a></R>");
    // The second identical call: every step but the last exists, so the last is made.
    w.AddElement(QStringLiteral("a/b/c"), QStringLiteral("t2"));
    // The third: every step exists, so a sibling of the element reached is appended.
    w.AddElement(QStringLiteral("a/b/c"), QStringLiteral("t3"), QStringLiteral("7"));
    // The text t1 stays in front of the new children, because adding a child does not replace the
    // parent's text. Only the call that passed "7" yields an id attribute.
    EXPECT_EQ(w.GetXmlText(), Decl + "<R><a><b>t1<c>t2</c><c id=\"7\">t3</c></b></a></R>");
    EXPECT_EQ(w.AddElement(QString(), QStringLiteral("x")), nullptr);
}

TEST(ExportToXML, SetElementTextReplacesChildrenAndSetsIdOnlyWhenGiven) {
    TZorv_ExportToXML w;
    w.SetRoot(QStringLiteral("R"));
    w.SetElement(nullptr, QStringLiteral("a/b"), {}, QStringLiteral("x"));
    TXmlElement* top = w.Root()->firstElement(QStringLiteral("a"));
    EXPECT_TRUE(TZorv_ExportToXML::SetElementText(top, QString()));
    // Setting an empty text removes the child b but leaves a start and an end tag, unlike an
    // element never given content, which is written in the short form, as in <B/>.
    EXPECT_EQ(w.GetXmlText(), Decl + "<R><a></a></R>");
    EXPECT_FALSE(TZorv_ExportToXML::SetElementText(nullptr, QStringLiteral("x")));
    w.SetElement(nullptr, QStringLiteral("a"), QStringLiteral("5"), QStringLiteral("y"));
    // The same path reaches the existing element, so y is replaced and no sibling appears. The
    // null id leaves id="5" in place rather than clearing it.
    w.SetElement(nullptr, QStringLiteral("a"), QString(), QStringLiteral("z"));
    EXPECT_EQ(w.GetXmlText(), Decl + "<R><a id=\"5\">z</a></R>");
}

TEST(ExportToXML, EscapesWhatXmlRequiresAndWritesUtf8) {
    TZorv_ExportToXML w;
    w.SetRoot(QStringLiteral("R"));
    TXmlElement* e = w.SetElement(nullptr, QStringLiteral("t"), {}, QStringLiteral("'a&b<c>\"ż'\r\x01"));
    e->setAttribute(QStringLiteral("k"), QStringLiteral("\"<&>\t"));
    // The quote is escaped only inside the attribute. CR in text and tab in an attribute become
    // character references, since an XML parser would otherwise normalise them to a line feed and
    // a space. The character \x01 is dropped, and ż takes two bytes.
    EXPECT_EQ(w.GetXmlText(), Decl + "<R><t k=\"&quot;&lt;&amp;&gt;&#9;\">'a&amp;b&lt;c&gt;\"\xC5\xBC'&#13;</t></R>");
    // What was written reads back as it was meant (the character XML cannot carry left out).
    TZorv_ImportFromXML r;
    ASSERT_TRUE(r.LoadFromData(w.XmlText));
    EXPECT_EQ(r.GetElementText(QStringLiteral("t")), QStringLiteral("'a&b<c>\"ż'\r"));
    EXPECT_EQ(r.FindElement(QStringLiteral("t"))->attribute(QStringLiteral("k")), QStringLiteral("\"<&>\t"));
}

TEST(ImportFromXML, PathsTakeTheFirstElementOfEachName) {
    TZorv_ImportFromXML r;
    ASSERT_TRUE(r.LoadFromData("<R><a><x>1</x></a><a><b>2</b></a><L><!--c--><i><v>9</v></i> <i><v>8</v></i></L>"
                               "<m>p<q>r</q>s</m></R>"));
    EXPECT_EQ(r.GetRootName(), QStringLiteral("R"));
    // "a/b" is looked for only below the first "a".
    EXPECT_EQ(r.FindElement(QStringLiteral("a/b")), nullptr);
    EXPECT_EQ(r.GetElementText(QStringLiteral("a/x")), QStringLiteral("1"));
    // The text of an element includes that of its descendants in document order: p, then r from
    // inside q, then s.
    EXPECT_EQ(r.GetElementText(QStringLiteral("m")), QStringLiteral("prs"));
    EXPECT_EQ(r.GetElementText(QStringLiteral("nic")), QString());
    // An empty path means the root here, whereas the writer's AddElement returns null for one.
    EXPECT_EQ(r.FindElement(QString()), r.Root());
    // Comments and layout count as child nodes.
    EXPECT_EQ(r.GetChildCount(QStringLiteral("L")), 4);
    EXPECT_EQ(r.GetChildCount(QStringLiteral("nic")), 0);
    TXmlElement* list = r.FindElement(QStringLiteral("L"));
    // The index counts nodes, not elements. The children of L are the comment (0), the first i
    // (1), the space (2) and the second i (3), so 0 gives null because it is no element, and 4
    // because it is past the end.
    EXPECT_EQ(TZorv_ImportFromXML::GetChildElement(list, 0), nullptr);
    EXPECT_EQ(TZorv_ImportFromXML::GetChildElement(list, 1)->textContent(), QStringLiteral("9"));
    EXPECT_EQ(TZorv_ImportFromXML::GetChildElement(list, 4), nullptr);
    EXPECT_EQ(TZorv_ImportFromXML::GetChildElement(nullptr, 0), nullptr);
}

TEST(ImportFromXML, RefusesHostileOrBrokenInput) {
    struct Case {
        const char* what;
        QByteArray data;
    };
    const QList<Case> cases{
        {"not well-formed", "<R><a></R>"},
        {"two roots", "<R/><S/>"},
        {"empty", ""},
        {"entity declaration", "<!DOCTYPE R [<!ENTITY e \"xxxxxxxx\">]><R>&e;</R>"},
        {"external entity", "<!DOCTYPE R [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><R>&e;</R>"},
        {"document type alone", "<!DOCTYPE R><R/>"},
        {"undeclared entity", "<R>&e;</R>"},
        {"too deep", QByteArray("<a>").repeated(TZorv_ImportFromXML::MaxDepth + 1)},
    };
    for (const Case& c : cases) {
        // A new reader for each case, so no state carries over from the case before.
        TZorv_ImportFromXML r;
        EXPECT_FALSE(r.LoadFromData(c.data)) << c.what;
        EXPECT_FALSE(r.Parsed()) << c.what;
        EXPECT_EQ(r.GetRootName(), QString()) << c.what;
        // The first case opens an element a before it breaks, so this also shows that no partly
        // built tree can be reached after a refusal.
        EXPECT_EQ(r.FindElement(QStringLiteral("a")), nullptr) << c.what;
        EXPECT_FALSE(r.ParseError().isEmpty()) << c.what;
    }
}

TEST(ImportFromXML, LoadFromFileTellsMissingFromUnreadable) {
    QTemporaryDir dir;
    TZorv_ImportFromXML r;
    // 0 stands for a file that is not there, 1 for one that exists but could not be loaded.
    EXPECT_EQ(r.LoadFromFile(dir.filePath(QStringLiteral("brak.xml"))), 0);
    EXPECT_EQ(r.GetRootName(), QString());
    QFile f(dir.filePath(QStringLiteral("zly.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<R>");
    // Closing flushes the buffered bytes, so the reader finds them on disk.
    f.close();
    EXPECT_EQ(r.LoadFromFile(f.fileName()), 1);
    EXPECT_FALSE(r.Parsed());
    // A file past the limit is refused before it is read.
    QFile big(dir.filePath(QStringLiteral("duzy.xml")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(TZorv_ImportFromXML::MaxFileSize + 1));
    big.close();
    EXPECT_EQ(r.LoadFromFile(big.fileName()), 1);
    EXPECT_FALSE(r.Parsed());
    // A comment before the root is the document's first node.
    ASSERT_TRUE(r.LoadFromData("<!--x--><R/>"));
    EXPECT_EQ(r.GetRootName(), QStringLiteral("#comment"));
}

} // namespace
} // namespace kalvero
