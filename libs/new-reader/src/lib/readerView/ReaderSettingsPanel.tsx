// Reader view's display settings: the font, three sizes stepped within their ranges, the theme, line
// focus, and a way back to the defaults. Each change applies and is stored at once.
import * as React from 'react';
import { Minus, Plus } from 'lucide-react';
import { Button, Switch, ToggleGroup, ToggleGroupItem } from '@lumenleaf/design-system';
import { FONTS } from './readerFonts';
import { THEMES } from './readerThemes';
import { useReaderView } from './ReaderViewProvider';
import { canStep, stepSize, type ReaderFontId, type ReaderThemeId, type SizeSetting } from './readerViewSettings';

interface StepperProps {
  name: SizeSetting;
  label: string;
  shown: string;
  less: string;
  more: string;
}

function Stepper({ name, label, shown, less, more }: StepperProps) {
  const { settings, updateSettings } = useReaderView();
  const value = settings[name];
  const id = `reader-view-${name}`;
  return (
    <div className="lmf-flex lmf-items-center lmf-justify-between lmf-gap-2">
      <span id={id} className="lmf-text-sm">
        {label}
      </span>
      <div className="lmf-flex lmf-items-center lmf-gap-1" role="group" aria-labelledby={id}>
        <Button variant="outline" size="icon" aria-label={less} disabled={!canStep(name, value, -1)} onClick={() => updateSettings({ [name]: stepSize(name, value, -1) })}>
          <Minus className="lmf-h-4 lmf-w-4" aria-hidden />
        </Button>
        <output className="lmf-min-w-[5.5rem] lmf-text-center lmf-text-sm lmf-tabular-nums" aria-live="polite" data-testid={`${id}-value`}>
          {shown}
        </output>
        <Button variant="outline" size="icon" aria-label={more} disabled={!canStep(name, value, 1)} onClick={() => updateSettings({ [name]: stepSize(name, value, 1) })}>
          <Plus className="lmf-h-4 lmf-w-4" aria-hidden />
        </Button>
      </div>
    </div>
  );
}

export function ReaderSettingsPanel() {
  const { settings, updateSettings, resetSettings } = useReaderView();
  return (
    <div className="lmf-flex lmf-flex-col lmf-gap-4">
      <div className="lmf-flex lmf-flex-col lmf-gap-2">
        <span id="reader-view-font" className="lmf-text-sm lmf-font-medium">
          Font
        </span>
        <ToggleGroup
          type="single"
          variant="outline"
          ensureValue
          aria-labelledby="reader-view-font"
          value={settings.font}
          onValueChange={(font) => updateSettings({ font: font as ReaderFontId })}
          className="lmf-grid lmf-grid-cols-2 lmf-gap-1 [&>*:not(:first-child)]:lmf-ml-0"
        >
          {FONTS.map((font) => (
            <ToggleGroupItem key={font.id} value={font.id} className="!lmf-rounded-md lmf-h-auto lmf-py-2" style={font.id === 'default' ? undefined : { fontFamily: font.family }}>
              {font.label}
            </ToggleGroupItem>
          ))}
        </ToggleGroup>
      </div>
      <Stepper name="textSize" label="Text size" shown={`${Math.round(settings.textSize * 100)}%`} less="Smaller text" more="Larger text" />
      <Stepper name="lineSpacing" label="Line spacing" shown={settings.lineSpacing.toFixed(1)} less="Less line spacing" more="More line spacing" />
      <Stepper name="columnWidth" label="Column width" shown={`${settings.columnWidth} letters`} less="Narrower column" more="Wider column" />
      <div className="lmf-flex lmf-flex-col lmf-gap-2">
        <span id="reader-view-theme" className="lmf-text-sm lmf-font-medium">
          Theme
        </span>
        <ToggleGroup
          type="single"
          ensureValue
          aria-labelledby="reader-view-theme"
          value={settings.theme}
          onValueChange={(theme) => updateSettings({ theme: theme as ReaderThemeId })}
          className="lmf-justify-start lmf-gap-2 [&>*:not(:first-child)]:lmf-ml-0"
        >
          {THEMES.map((theme) => (
            <ToggleGroupItem
              key={theme.id}
              value={theme.id}
              aria-label={theme.label}
              className="!lmf-rounded-full lmf-h-10 lmf-w-16 lmf-border data-[state=on]:lmf-ring-2 data-[state=on]:lmf-ring-primary data-[state=on]:lmf-ring-offset-2"
              style={{ background: theme.background, color: theme.text, borderColor: theme.muted }}
            >
              {theme.label}
            </ToggleGroupItem>
          ))}
        </ToggleGroup>
      </div>
      <div className="lmf-flex lmf-flex-col lmf-gap-1">
        <div className="lmf-flex lmf-items-center lmf-justify-between">
          <label htmlFor="reader-view-line-focus" className="lmf-text-sm lmf-font-medium">
            Line focus
          </label>
          <Switch id="reader-view-line-focus" checked={settings.lineFocus} onCheckedChange={(lineFocus) => updateSettings({ lineFocus })} aria-describedby="reader-view-line-focus-hint" />
        </div>
        <p id="reader-view-line-focus-hint" className="lmf-text-xs lmf-text-muted-foreground">
          Dims all but a band of text. Tap a line to move it there, or use the ↑ and ↓ keys in the text.
        </p>
      </div>
      <Button variant="outline" onClick={resetSettings}>
        Reset to defaults
      </Button>
    </div>
  );
}
