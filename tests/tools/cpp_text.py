"""C++ source as the checks read it: comments and string and character literals told apart from code, so that a check
matches code only, and reads a string literal's text whole.

A character literal may hold a quote (`QLatin1Char('"')`), a string may be raw (`R"(SELECT ...)"`) or prefixed
(`u8"..."`), digits may be grouped (`1'000`), and literals written side by side, or joined by `+` between
`QStringLiteral(...)` and the like, are one text to whoever reads the program (`"UPDATE tslMagazyn " "SET Nazwa"`).
"""
import re

PREFIX = re.compile(r"(?:u8|u|U|L)?R?$")
RAW_OPEN = re.compile(r'R"([^()\\\s"]{0,16})\(')
# What may stand between two literals that read as one text: blanks, and a `+` between wrappers of them.
JOIN = re.compile(r"^\s*(?:\)\s*)?(?:\+\s*(?:[\w:]+\s*\(\s*)?)?$")


class Source:
    """`code`: the text with every comment and literal blanked (a literal keeps its quotes, so that code still sees
    one there), of the same length and with the same line breaks; `literals`: the texts of the string literals as
    (start, end, text), those that read as one text joined."""

    def __init__(self, text):
        self.text = text
        code = list(text)
        pieces = []
        i, n = 0, len(text)

        def word_before(k, extra=""):
            j = k
            while j > 0 and (text[j - 1].isalnum() or text[j - 1] in "_" + extra):
                j -= 1
            return text[j:k]

        def blank(start, end, keep_quotes):
            for k in range(start, end):
                if code[k] != "\n" and not (keep_quotes and k in (start, end - 1)):
                    code[k] = " "


        while i < n:
            c = text[i]
            if text.startswith("//", i):
                end = text.find("\n", i)
                end = n if end < 0 else end
                blank(i, end, False)
                i = end
            elif text.startswith("/*", i):
                end = text.find("*/", i + 2)
                end = n if end < 0 else end + 2
                blank(i, end, False)
                i = end
            elif c == '"':
                start = i
                # A prefix of letters right before the quote belongs to the literal (u8"", LR"()").
                word = word_before(i)
                raw = PREFIX.match(word) and word.endswith("R") and RAW_OPEN.match(text, i - 1)
                if raw:
                    closing = ")" + raw.group(1) + '"'
                    end = text.find(closing, raw.end())
                    end = n if end < 0 else end + len(closing)
                    value = text[raw.end() : max(raw.end(), end - len(closing))]
                else:
                    j = i + 1
                    while j < n and text[j] not in '"\n':
                        j += 2 if text[j] == "\\" else 1
                    # An unclosed literal ends at its line.
                    end = j + 1 if j < n and text[j] == '"' else min(j, n)
                    value = text[i + 1 : j]
                if word and PREFIX.match(word):
                    start -= len(word)
                blank(start, end, False)
                code[i] = '"'
                if text[end - 1] == '"':
                    code[end - 1] = '"'
                pieces.append((start, end, value))
                i = end
            elif c == "'":
                before = word_before(i, ".")
                if before and before[0].isdigit():
                    # A digit separator: 1'000'000.
                    i += 1
                    continue
                j = i + 1
                while j < n and text[j] not in "'\n":
                    j += 2 if text[j] == "\\" else 1
                end = j + 1 if j < n and text[j] == "'" else min(j, n)
                blank(i, end, True)
                i = end
            else:
                i += 1
        self.code = "".join(code)
        self.literals = []
        for start, end, value in pieces:
            if self.literals and JOIN.match(self.code[self.literals[-1][1] : start]):
                first, _, joined = self.literals[-1]
                self.literals[-1] = (first, end, joined + value)
            else:
                self.literals.append((start, end, value))

    def line_of(self, offset):
        return self.text.count("\n", 0, offset) + 1
