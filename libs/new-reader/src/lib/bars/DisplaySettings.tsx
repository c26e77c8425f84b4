// The display settings panels: for a PDF the store's page settings, for an EPUB the saved view state's
// font, size and theme. Each choice applies at once.
import * as React from 'react';
import { WebAppVersion } from '@lumenleaf/common';
import { Label, Select, SelectContent, SelectItem, SelectTrigger, SelectValue, ToggleGroup, ToggleGroupItem } from '@lumenleaf/design-system';
import { pdfActions, pdfSelectors, readerActions, readerSelectors, useReaderDispatch, useReaderSelector } from '../store/hooks';

export const EPUB_FONTS = [
  { name: 'OpenDyslexic', family: 'Open Dyslexic, sans-serif' },
  { name: 'OpenSans', family: 'OpenSans, sans-serif' },
  { name: 'Quicksand', family: 'Quicksand, sans-serif' },
  { name: 'SansSerif', family: 'sans-serif' },
  { name: 'Montserrat', family: 'Montserrat, sans-serif' },
] as const;
export const EPUB_FONT_SIZES = [0.7, 1, 1.6, 2, 2.5] as const;
export const EPUB_THEMES = [
  { name: 'Night', mode: 'night' },
  { name: 'Day', mode: 'day' },
  { name: 'Sepia', mode: 'sepia' },
] as const;
export const GUTTER_SIZES = [
  { name: 'None', size: 0 },
  { name: 'Small', size: 8 },
  { name: 'Medium', size: 16 },
  { name: 'Large', size: 32 },
] as const;

function Version() {
  return <p className="lmf-m-0 lmf-text-xs lmf-text-muted-foreground">Version: {WebAppVersion}</p>;
}

function Choice({ label, value, options, onChange }: { label: string; value: string; options: ReadonlyArray<{ value: string; name: React.ReactNode; label?: string }>; onChange(value: string): void }) {
  return (
    <div className="lmf-grid lmf-gap-1">
      <span className="lmf-text-sm lmf-font-medium">{label}</span>
      <ToggleGroup type="single" variant="outline" value={value} onValueChange={(next) => next && onChange(next)} aria-label={label} className="lmf-justify-start">
        {options.map((option) => (
          <ToggleGroupItem key={option.value} value={option.value} aria-label={option.label ?? String(option.name)}>
            {option.name}
          </ToggleGroupItem>
        ))}
      </ToggleGroup>
    </div>
  );
}

export function PDFSettings() {
  const dispatch = useReaderDispatch();
  const { settings } = useReaderSelector(pdfSelectors.getPDFData);
  const update = (change: Parameters<typeof pdfActions.updatePDFSettings>[0]) => dispatch(pdfActions.updatePDFSettings(change));
  return (
    <div className="lmf-grid lmf-gap-3">
      <Version />
      <Choice
        label="Dark Mode"
        value={settings.darkMode ? 'Enabled' : 'Disabled'}
        options={['Enabled', 'Disabled'].map((name) => ({ value: name, name }))}
        onChange={(value) => update({ darkMode: value === 'Enabled' })}
      />
      <Choice
        label="Page Flow"
        value={settings.flow === 'Vertical' ? 'Vertical' : 'Horizontal'}
        options={['Horizontal', 'Vertical'].map((name) => ({ value: name, name }))}
        onChange={(flow) => update({ flow })}
      />
      <Choice
        label="Gutter Size"
        value={String(settings.gutterSize)}
        options={GUTTER_SIZES.map(({ name, size }) => ({ value: String(size), name }))}
        onChange={(size) => update({ gutterSize: Number(size) })}
      />
    </div>
  );
}

export function EPUBSettings() {
  const dispatch = useReaderDispatch();
  const { epubFont, epubFontSize, epubMode } = useReaderSelector(readerSelectors.getViewState);
  const save = (change: Parameters<typeof readerActions.asyncActions.updateViewState>[0]) => void dispatch(readerActions.asyncActions.updateViewState(change));
  const font = EPUB_FONTS.find((candidate) => candidate.family === epubFont);
  return (
    <div className="lmf-grid lmf-gap-3">
      <Version />
      <div className="lmf-grid lmf-gap-1">
        <Label htmlFor="lmf-epub-font">Font</Label>
        <Select value={font?.family ?? ''} onValueChange={(family) => save({ epubFont: family })}>
          <SelectTrigger id="lmf-epub-font" className="lmf-h-8">
            <SelectValue placeholder="Select a font" />
          </SelectTrigger>
          <SelectContent portalled={false}>
            {EPUB_FONTS.map(({ name, family }) => (
              <SelectItem key={name} value={family}>
                {name}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
      </div>
      <Choice
        label="Font Size"
        value={epubFontSize === undefined ? '' : String(epubFontSize)}
        options={EPUB_FONT_SIZES.map((size) => ({ value: String(size), name: <span style={{ fontSize: `${0.6 + size * 0.3}rem` }}>Aa</span>, label: `Font size ${size}` }))}
        onChange={(size) => save({ epubFontSize: Number(size) })}
      />
      <Choice
        label="Theme"
        value={epubMode ?? ''}
        options={EPUB_THEMES.map(({ name, mode }) => ({ value: mode, name }))}
        onChange={(mode) => save({ epubMode: mode as 'day' | 'night' | 'sepia' })}
      />
    </div>
  );
}
