/* Draws the cases of a case file with the platform's own drawing calls into 32-bit top-down DIB
 * sections on memory DCs and writes their pixels, for the tests to hold our drawing layer against.
 * Built with a Win32 cross compiler and run under a Win32 runtime; written from the calls'
 * documentation.
 *
 *   gdi-reference CASES > PIXELS
 *
 * For each case: the case's line, then one line for each row of the image, top first: runs of
 * RRGGBB (hex) or RRGGBB*N, separated by spaces, or "=" for a row equal to the one above. */
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>

/* `bits` is the bitmap's own memory and goes with it. A 32-bit row has no padding, so pixel (x, y)
   is bits[y * width + x]. `old` is the bitmap the DC came with, kept for canvasClose. */
typedef struct {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    DWORD *bits;
    int width;
    int height;
} Canvas;

static int canvasOpen(Canvas *canvas, int width, int height)
{
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    /* A positive height would put the bottom row first in memory and turn the written image upside
       down. */
    info.bmiHeader.biHeight = -height; /* top-down */
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    canvas->dc = CreateCompatibleDC(NULL);
    canvas->bitmap = CreateDIBSection(canvas->dc, &info, DIB_RGB_COLORS, (void **)&canvas->bits, NULL, 0);
    if (!canvas->dc || !canvas->bitmap)
        return 0;
    canvas->old = SelectObject(canvas->dc, canvas->bitmap);
    canvas->width = width;
    canvas->height = height;
    return 1;
}

/* The order matters: a bitmap cannot be deleted while it is selected into a DC, so the old one
   goes back first. */
static void canvasClose(Canvas *canvas)
{
    SelectObject(canvas->dc, canvas->old);
    DeleteObject(canvas->bitmap);
    DeleteDC(canvas->dc);
}

/* Memory order of a DIB pixel: 0x00RRGGBB. */
static void canvasFill(Canvas *canvas, DWORD pixel)
{
    for (int i = 0; i < canvas->width * canvas->height; ++i)
        canvas->bits[i] = pixel;
}

static void canvasWrite(Canvas *canvas)
{
    /* GDI may hold drawing calls back in a batch; the memory is read directly below, so they must
       be finished first. */
    GdiFlush();
    for (int y = 0; y < canvas->height; ++y) {
        const DWORD *row = canvas->bits + y * canvas->width;
        /* Whole pixels are compared, with the byte above the colour. Rows that differ only in that
           byte are written out in full, which reads back as the same colours. */
        if (y > 0 && memcmp(row, row - canvas->width, canvas->width * sizeof *row) == 0) {
            puts("=");
            continue;
        }
        for (int x = 0; x < canvas->width;) {
            int run = 1;
            /* Colours A A A B give a run of 3 at x = 0 and a run of 1 at x = 3, written as "A*3
               B". */
            while (x + run < canvas->width && row[x + run] == row[x])
                ++run;
            printf(x > 0 ? " %06lX" : "%06lX", (unsigned long)(row[x] & 0xFFFFFF));
            if (run > 1)
                printf("*%d", run);
            x += run;
        }
        putchar('\n');
    }
}

/* The two images a blit case combines: every pixel a colour of its own. */
static DWORD destinationPattern(int x, int y)
{
    /* Pixel (1, 0) is 37, 5, 13, that is 25050D; in the source pattern it is 53, 17, 3, that is
       351103. A blit that is off by a pixel therefore shows. */
    return (DWORD)((x * 37 + y * 11) & 255) << 16 | (DWORD)((x * 5 + y * 71) & 255) << 8 | ((x * 13 + y * 3) & 255);
}

static DWORD sourcePattern(int x, int y)
{
    return (DWORD)((x * 53 + y * 29) & 255) << 16 | (DWORD)((x * 17 + y * 7) & 255) << 8 | ((x * 3 + y * 41) & 255);
}

static void canvasPattern(Canvas *canvas, DWORD (*pattern)(int, int))
{
    for (int y = 0; y < canvas->height; ++y)
        for (int x = 0; x < canvas->width; ++x)
            canvas->bits[y * canvas->width + x] = pattern(x, y);
}

/* The shape starts at (1, 1) on a canvas two pixels larger, so a pixel drawn beyond its edge still
   lands in the image. White on black makes the result a mask of the region. */
static void drawRegion(Canvas *canvas, int w, int h, int ew, int eh)
{
    canvasFill(canvas, 0x000000);
    HRGN region = CreateRoundRectRgn(1, 1, 1 + w, 1 + h, ew, eh);
    FillRgn(canvas->dc, region, (HBRUSH)GetStockObject(WHITE_BRUSH));
    DeleteObject(region);
}

/* With `brush` 0 only the outline is drawn and the inside stays white. */
static void drawRoundRect(Canvas *canvas, int w, int h, int ew, int eh, int brush)
{
    canvasFill(canvas, 0xFFFFFF);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HBRUSH fill = brush ? CreateSolidBrush(RGB(128, 128, 128)) : (HBRUSH)GetStockObject(NULL_BRUSH);
    HGDIOBJ oldPen = SelectObject(canvas->dc, pen);
    HGDIOBJ oldBrush = SelectObject(canvas->dc, fill);
    RoundRect(canvas->dc, 1, 1, 1 + w, 1 + h, ew, eh);
    /* Pen and brush must leave the DC before they are deleted. The null brush is a stock object
       and is not ours to delete. */
    SelectObject(canvas->dc, oldPen);
    SelectObject(canvas->dc, oldBrush);
    DeleteObject(pen);
    if (brush)
        DeleteObject(fill);
}

/* `colour` is 0x00BBGGRR, with red lowest, unlike the 0x00RRGGBB that canvasFill takes. Each byte
   goes into the high half of a 16-bit channel: 0x743C00 gives red 0, green 0x3C00 and blue 0x7400. */
static void vertex(TRIVERTEX *v, int x, int y, unsigned colour)
{
    v->x = x;
    v->y = y;
    v->Red = (COLOR16)((colour & 0xFF) << 8);
    v->Green = (COLOR16)(((colour >> 8) & 0xFF) << 8);
    v->Blue = (COLOR16)(((colour >> 16) & 0xFF) << 8);
    v->Alpha = 0;
}

/* The magenta ground marks what the gradient leaves uncovered. Any mode but 'H' runs from top to
   bottom. */
static void drawGradient(Canvas *canvas, char mode, int w, int h, unsigned from, unsigned to)
{
    canvasFill(canvas, 0xFF00FF);
    TRIVERTEX vertices[2];
    vertex(&vertices[0], 1, 1, from);
    vertex(&vertices[1], 1 + w, 1 + h, to);
    /* Indices into `vertices`: the upper left corner, then the lower right one. */
    GRADIENT_RECT mesh = {0, 1};
    GradientFill(canvas->dc, vertices, 2, &mesh, 1, mode == 'H' ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}

/* LineTo leaves out its end point, so pixel (x1, y1) stays white unless the two points' line
   passes no further than that. */
static void drawLine(Canvas *canvas, int x0, int y0, int x1, int y1)
{
    canvasFill(canvas, 0xFFFFFF);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(canvas->dc, pen);
    MoveToEx(canvas->dc, x0, y0, NULL);
    LineTo(canvas->dc, x1, y1);
    SelectObject(canvas->dc, old);
    DeleteObject(pen);
}

/* Both patterns are laid down before the blit, since "and" and "or" need what is already there.
   With both offsets 0, pixel (1, 0) combines 25050D and 351103: "and" gives 250101, "or" gives
   35150F. */
static int drawBlit(Canvas *canvas, const char *op, int x, int y, int w, int h, int sx, int sy)
{
    Canvas source;
    if (!canvasOpen(&source, 12, 10))
        return 0;
    canvasPattern(canvas, destinationPattern);
    canvasPattern(&source, sourcePattern);
    /* Any word other than "copy" and "and" is drawn as "or". */
    const DWORD rop = strcmp(op, "copy") == 0 ? SRCCOPY : strcmp(op, "and") == 0 ? SRCAND : SRCPAINT;
    GdiFlush();
    BitBlt(canvas->dc, x, y, w, h, source.dc, sx, sy, rop);
    /* The source is destroyed next, so the blit has to be finished with it. */
    GdiFlush();
    canvasClose(&source);
    return 1;
}

/* The button's looks: the calls its redraw makes, with the colours of its three styles
 * (0x00BBGGRR, as COLORREF has them). Caption and icon are left out: fonts differ. */
typedef struct {
    /* The three arrays hold line colours in the order of the `ends` table in bevel();
       `pressedLines` says how many of `pressed` count. */
    COLORREF backgroundStart, backgroundEnd, border, pressedStart, pressedEnd;
    COLORREF hot[8], focused[8], pressed[8];
    int pressedLines;
} Style;

/* Indexed by the style number less one. The second style gives only four pressed colours; C sets
   the other four to 0, and its count of 4 keeps bevel() from drawing them as black lines. */
static const Style Styles[3] = {
    {0xFBFCFC, 0xEAF0F0, 0x743C00, 0xDDE4E5, 0xDAE2E2,
     {0xCFF0FF, 0x58C3FA, 0x0097E5, 0x69CAFC, 0x89D8FD, 0x60C8FB, 0x30B3F8, 0x61C7FA},
     {0xFFE7CE, 0xEABB9C, 0xEE8269, 0xEBBB9C, 0xF6D4BC, 0xEBBC9D, 0xE4AD89, 0xEBBB9D},
     {0xC1CCD1, 0xCBD4D7, 0xEEF1F2, 0xDBE3E4, 0xCFD8DC, 0xD3DBDD, 0xE3E9EA, 0xDBE2E3}, 8},
    {0xFFFFFF, 0xD7C5C6, 0x743C00, 0xBDABAC, 0xFFFFFF,
     {0xCFF0FF, 0x58C3FA, 0x0097E5, 0x69CAFC, 0x89D8FD, 0x60C8FB, 0x30B3F8, 0x61C7FA},
     {0xFFE7CE, 0xECBEA0, 0xEE8269, 0xEBBB9C, 0xF6D4BC, 0xFFFFFF, 0xE4AD89, 0xFFFFFF},
     {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, 4},
    {0xF2FFFE, 0xDBEEF3, 0x066237, 0xD2E6EE, 0xCEE4EC,
     {0x95C5FC, 0x76AAE8, 0x2572CF, 0x6FA6E7, 0x96BEED, 0x6FA6E7, 0x4F91E3, 0x77ABE7},
     {0x8FD1C2, 0x67C7A0, 0x66A7A8, 0x68C6A1, 0x80CBB1, 0x5FC49B, 0x54C190, 0x5DC398},
     {0xB4CDDF, 0xBFD4E3, 0xE4F4F8, 0xCFE5EE, 0xC3D9E7, 0xC6DCE8, 0xD8ECF2, 0xCFE4ED}, 8},
};
/* The disabled look uses these two for every style. */
static const COLORREF DisabledBackground = 0xEAF4F5;
static const COLORREF DisabledGrey = 0xBAC7C9;

/* Covers the whole canvas, corners included; the clip region set in drawButton keeps the rounded
   corners white. */
static void gradientV(HDC dc, int w, int h, COLORREF from, COLORREF to)
{
    TRIVERTEX vertices[2];
    vertex(&vertices[0], 0, 0, from);
    vertex(&vertices[1], w, h, to);
    GRADIENT_RECT mesh = {0, 1};
    GradientFill(dc, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}

/* RoundRect leaves out its right and bottom edges: at width 129 the right edge passed is 128 and
   the outline's last column is 127. The null brush keeps the gradient inside. */
static void border(HDC dc, int w, int h, int rounded, COLORREF colour)
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, 0, 0, w - 1, h - 1, rounded, rounded);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
}

/* The first four lines are the outer ring (top, left, bottom, right), the last four the ring one
   pixel further in, so a count of 4 draws the outer ring alone. Ends are left out: at width 129
   the first line covers columns 2 to 125. Where lines meet, the later one wins; pixel (2, 2) takes
   colour 5, not 4. */
static void bevel(HDC dc, int w, int h, const COLORREF *colours, int count)
{
    const int ends[8][4] = {{2, 1, w - 3, 1},     {1, 2, 1, h - 3},     {2, h - 3, w - 3, h - 3}, {w - 3, 2, w - 3, h - 3},
                            {2, 2, w - 3, 2},     {2, 2, 2, h - 3},     {2, h - 4, w - 3, h - 4}, {w - 4, 2, w - 4, h - 3}};
    for (int i = 0; i < count; ++i) {
        HPEN pen = CreatePen(PS_SOLID, 1, colours[i]);
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, ends[i][0], ends[i][1], NULL);
        LineTo(dc, ends[i][2], ends[i][3]);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

/* Black on every second pixel of the bevel's inner ring, so it must come after bevel(), which
   would paint over it. At 129 by 57 the top row has dots at x = 3, 5 up to 123 and the left column
   at y = 4, 6 up to 52. */
static void focusDots(HDC dc, int w, int h)
{
    for (int x = 3; x <= w - 5; x += 2)
        SetPixel(dc, x, 2, 0);
    for (int y = 4; y <= h - 4; y += 2)
        SetPixel(dc, 2, y, 0);
    for (int x = 3; x <= w - 5; x += 2)
        SetPixel(dc, x, h - 4, 0);
    for (int y = 4; y <= h - 4; y += 2)
        SetPixel(dc, w - 4, y, 0);
}

/* On the form's white, clipped to the button's region. Pressed is pressed with the focus. */
static int drawButton(Canvas *canvas, int styleNumber, const char *look, int rounded)
{
    /* Checked before the number is used as an index into Styles. */
    if (styleNumber < 1 || styleNumber > 3)
        return 0;
    const Style *style = &Styles[styleNumber - 1];
    HDC dc = canvas->dc;
    const int w = canvas->width;
    const int h = canvas->height;
    canvasFill(canvas, 0xFFFFFF);
    HRGN region = CreateRoundRectRgn(0, 0, w, h, rounded, rounded);
    /* The DC keeps a copy of the region, so ours can be deleted at once. The clip holds for all
       the calls below; canvasFill writes to memory and is not bound by it. */
    SelectClipRgn(dc, region);
    DeleteObject(region);
    if (strcmp(look, "disabled") == 0) {
        /* Equal ends make the gradient a flat fill. */
        gradientV(dc, w, h, DisabledBackground, DisabledBackground);
        border(dc, w, h, rounded, DisabledGrey);
        return 1;
    }
    /* Every enabled look builds on this ground and border. */
    gradientV(dc, w, h, style->backgroundStart, style->backgroundEnd);
    border(dc, w, h, rounded, style->border);
    if (strcmp(look, "hot") == 0) {
        bevel(dc, w, h, style->hot, 8);
    } else if (strcmp(look, "focused") == 0) {
        bevel(dc, w, h, style->focused, 8);
        focusDots(dc, w, h);
    } else if (strcmp(look, "pressed") == 0) {
        /* The second gradient covers the first border as well, so the border is drawn again before
           the lines. */
        gradientV(dc, w, h, style->pressedStart, style->pressedEnd);
        border(dc, w, h, rounded, style->border);
        bevel(dc, w, h, style->pressed, style->pressedLines);
        focusDots(dc, w, h);
    } else if (strcmp(look, "normal") != 0) {
        /* An unknown look is found only after drawing has begun, but drawCase returns before it
           writes anything. */
        return 0;
    }
    return 1;
}

/* Draws one case onto a canvas of its own and writes it; 0 for a line it cannot read. */
static int drawCase(const char *line)
{
    /* Room for the 15 characters that "%15s" allows and the closing zero. */
    char word[16];
    int a, b, c, d, e, f;
    unsigned from, to;
    Canvas canvas;
    /* Each format opens with the name of its kind, so a line of another kind stops at the name and
       the count falls short. The canvas sizes chosen below are the ones sizeOf() in
       ReferencePixels.cpp works out from the same line. */
    if (sscanf(line, "region %d %d %d %d", &a, &b, &c, &d) == 4) {
        if (!canvasOpen(&canvas, a + 2, b + 2))
            return 0;
        drawRegion(&canvas, a, b, c, d);
    } else if (sscanf(line, "roundrect %d %d %d %d %d", &a, &b, &c, &d, &e) == 5) {
        if (!canvasOpen(&canvas, a + 2, b + 2))
            return 0;
        drawRoundRect(&canvas, a, b, c, d, e);
    } else if (sscanf(line, "gradient %1s %d %d %x %x", word, &a, &b, &from, &to) == 5) {
        if (!canvasOpen(&canvas, a + 2, b + 2))
            return 0;
        drawGradient(&canvas, word[0], a, b, from, to);
    } else if (sscanf(line, "line %d %d %d %d", &a, &b, &c, &d) == 4) {
        if (!canvasOpen(&canvas, 21, 21))
            return 0;
        drawLine(&canvas, a, b, c, d);
    } else if (sscanf(line, "bitblt %15s %d %d %d %d %d %d", word, &a, &b, &c, &d, &e, &f) == 7) {
        /* The order of the two tests matters: the blit needs an open canvas. */
        if (!canvasOpen(&canvas, 20, 16) || !drawBlit(&canvas, word, a, b, c, d, e, f))
            return 0;
    } else if (sscanf(line, "button %d %15s %d %d %d", &a, word, &b, &c, &d) == 5) {
        if (!canvasOpen(&canvas, b, c) || !drawButton(&canvas, a, word, d))
            return 0;
    } else {
        return 0;
    }
    /* The line is echoed only once the drawing has succeeded. A failed case thus leaves no heading
       without rows, which the reader would take for an unreadable case. */
    fputs(line, stdout);
    putchar('\n');
    canvasWrite(&canvas);
    canvasClose(&canvas);
    return 1;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fputs("usage: gdi-reference CASES\n", stderr);
        return 2;
    }
    FILE *cases = fopen(argv[1], "r");
    if (!cases) {
        fprintf(stderr, "gdi-reference: cannot read %s\n", argv[1]);
        return 2;
    }
    _setmode(_fileno(stdout), _O_BINARY); /* "\n", not "\r\n" */
    char line[256];
    int failed = 0;
    while (fgets(line, sizeof line, cases)) {
        /* Also right for a last line without a newline: the zero then lands on the one already
           there. */
        line[strcspn(line, "\r\n")] = '\0';
        if (line[0] == '\0' || line[0] == '#')
            continue;
        /* One bad case does not stop the others; it only turns the exit status to 1, while 2 means
           that no case was tried. */
        if (!drawCase(line)) {
            fprintf(stderr, "gdi-reference: cannot draw: %s\n", line);
            failed = 1;
        }
    }
    fclose(cases);
    return failed;
}
