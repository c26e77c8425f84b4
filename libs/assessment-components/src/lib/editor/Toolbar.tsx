// The editor's toolbar, in its fixed order, with each control showing the selection's state. The
// shared toolbar draws the same controls for whichever field is active.
import { mergeRegister } from '@lexical/utils';
import {
  Button,
  cn,
  Dialog,
  DialogClose,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuTrigger,
  Popover,
  PopoverContent,
  PopoverTrigger,
} from '@lumenleaf/design-system';
import {
  CAN_REDO_COMMAND,
  CAN_UNDO_COMMAND,
  COMMAND_PRIORITY_LOW,
  FORMAT_ELEMENT_COMMAND,
  FORMAT_TEXT_COMMAND,
  REDO_COMMAND,
  UNDO_COMMAND,
  type LexicalEditor,
} from 'lexical';
import {
  AlignCenter,
  AlignLeft,
  AlignRight,
  Bold,
  ChevronDown,
  Italic,
  Link,
  List,
  ListOrdered,
  Palette,
  Redo2,
  RemoveFormatting,
  RotateCcw,
  Strikethrough,
  Table,
  Underline,
  Undo2,
} from 'lucide-react';
import { useEffect, useState, type ReactNode } from 'react';
import { FONT_SIZES, TEXT_COLOURS } from './formatting';
import { LIST_MARKERS, ORDERED_LIST_STYLES, isOrderedListStyle, type OrderedListStyle } from './nodes';
import { $readToolbarState, clearFormatting, EMPTY_TOOLBAR_STATE, insertTable, setTextStyle, toggleLink, toggleListStyle, type ToolbarState } from './toolbarActions';

const NUMBERED_NAMES: Record<OrderedListStyle, string> = {
  decimal: 'Numbers',
  lowerAlpha: 'Lowercase Letters',
  upperAlpha: 'Uppercase Letters',
  lowerRoman: 'Lowercase Roman',
  upperRoman: 'Uppercase Roman',
};

const FORMAT_BUTTONS = [
  { format: 'bold', label: 'Bold', icon: Bold },
  { format: 'italic', label: 'Italic', icon: Italic },
  { format: 'underline', label: 'Underline', icon: Underline },
  { format: 'strikethrough', label: 'Strikethrough', icon: Strikethrough },
] as const;

const ALIGN_BUTTONS = [
  { alignment: 'left', label: 'Align left', icon: AlignLeft },
  { alignment: 'center', label: 'Align center', icon: AlignCenter },
  { alignment: 'right', label: 'Align right', icon: AlignRight },
] as const;

// Keeps the editor's selection where it is when a button is pressed.
const keepSelection = (event: React.MouseEvent) => event.preventDefault();

function ToolButton({ label, pressed, disabled, onClick, children }: { label: string; pressed?: boolean; disabled?: boolean; onClick?: () => void; children: ReactNode }) {
  return (
    <Button
      type="button"
      variant="ghost"
      size="icon"
      aria-label={label}
      title={label}
      aria-pressed={pressed}
      disabled={disabled}
      onMouseDown={keepSelection}
      onClick={onClick}
      className={cn('lmf-h-8 lmf-w-8', pressed && 'lmf-bg-accent lmf-text-accent-foreground')}
    >
      {children}
    </Button>
  );
}

function useToolbarState(editor: LexicalEditor) {
  const [state, setState] = useState<ToolbarState>(EMPTY_TOOLBAR_STATE);
  const [canUndo, setCanUndo] = useState(false);
  const [canRedo, setCanRedo] = useState(false);
  useEffect(() => {
    setState(editor.read(() => $readToolbarState()));
    return mergeRegister(
      editor.registerUpdateListener(({ editorState }) => setState(editorState.read(() => $readToolbarState(), { editor }))),
      editor.registerCommand(CAN_UNDO_COMMAND, (value) => (setCanUndo(value), false), COMMAND_PRIORITY_LOW),
      editor.registerCommand(CAN_REDO_COMMAND, (value) => (setCanRedo(value), false), COMMAND_PRIORITY_LOW),
    );
  }, [editor]);
  return { state, canUndo, canRedo };
}

function ResetButton({ onReset }: { onReset: () => void }) {
  const [open, setOpen] = useState(false);
  return (
    <Dialog open={open} onOpenChange={setOpen}>
      <Button type="button" variant="outline" size="sm" className="lmf-ml-auto lmf-h-8" onMouseDown={keepSelection} onClick={() => setOpen(true)}>
        <RotateCcw className="lmf-mr-1 lmf-h-4 lmf-w-4" aria-hidden />
        Reset
      </Button>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Reset to template</DialogTitle>
          <DialogDescription>
            This will replace your current answer with the original template provided. Your existing answer will be lost. Are you sure?
          </DialogDescription>
        </DialogHeader>
        <DialogFooter>
          <DialogClose asChild>
            <Button type="button" variant="outline">
              Cancel
            </Button>
          </DialogClose>
          <Button
            type="button"
            variant="destructive"
            onClick={() => {
              setOpen(false);
              onReset();
            }}
          >
            Reset to template
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}

export interface ToolbarProps {
  editor: LexicalEditor;
  onReset?: () => void;
}

export function Toolbar({ editor, onReset }: ToolbarProps) {
  const { state, canUndo, canRedo } = useToolbarState(editor);
  const numbered = state.listStyle && isOrderedListStyle(state.listStyle) ? state.listStyle : 'decimal';
  return (
    <div role="toolbar" aria-label="Formatting" className="lmf-flex lmf-flex-wrap lmf-items-center lmf-gap-0.5 lmf-border-b lmf-border-border lmf-p-1">
      <ToolButton label="Undo" disabled={!canUndo} onClick={() => editor.dispatchCommand(UNDO_COMMAND, undefined)}>
        <Undo2 className="lmf-h-4 lmf-w-4" />
      </ToolButton>
      <ToolButton label="Redo" disabled={!canRedo} onClick={() => editor.dispatchCommand(REDO_COMMAND, undefined)}>
        <Redo2 className="lmf-h-4 lmf-w-4" />
      </ToolButton>
      {FORMAT_BUTTONS.map(({ format, label, icon: Icon }) => (
        <ToolButton key={format} label={label} pressed={state.formats[format]} onClick={() => editor.dispatchCommand(FORMAT_TEXT_COMMAND, format)}>
          <Icon className="lmf-h-4 lmf-w-4" />
        </ToolButton>
      ))}
      {ALIGN_BUTTONS.map(({ alignment, label, icon: Icon }) => (
        <ToolButton key={alignment} label={label} pressed={state.alignment === alignment} onClick={() => editor.dispatchCommand(FORMAT_ELEMENT_COMMAND, alignment)}>
          <Icon className="lmf-h-4 lmf-w-4" />
        </ToolButton>
      ))}
      <ToolButton label="Clear formatting" onClick={() => clearFormatting(editor)}>
        <RemoveFormatting className="lmf-h-4 lmf-w-4" />
      </ToolButton>
      <ToolButton label="Bullet list" pressed={state.listStyle === 'disc'} onClick={() => toggleListStyle(editor, 'disc')}>
        <List className="lmf-h-4 lmf-w-4" />
      </ToolButton>
      <DropdownMenu modal={false}>
        <DropdownMenuTrigger asChild>
          <Button
            type="button"
            variant="ghost"
            size="sm"
            aria-label="Numbered list"
            aria-pressed={state.listStyle !== null && isOrderedListStyle(state.listStyle)}
            className={cn('lmf-h-8 lmf-gap-1 lmf-px-2', state.listStyle && isOrderedListStyle(state.listStyle) && 'lmf-bg-accent')}
          >
            <ListOrdered className="lmf-h-4 lmf-w-4" aria-hidden />
            <span data-testid="numbered-marker">{LIST_MARKERS[numbered]}</span>
            <ChevronDown className="lmf-h-3 lmf-w-3" aria-hidden />
          </Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent align="start">
          {ORDERED_LIST_STYLES.map((style) => (
            <DropdownMenuItem key={style} onSelect={() => toggleListStyle(editor, style)}>
              <span className="lmf-w-6 lmf-font-mono">{LIST_MARKERS[style]}</span>
              {NUMBERED_NAMES[style]}
            </DropdownMenuItem>
          ))}
        </DropdownMenuContent>
      </DropdownMenu>
      <ToolButton label="Insert table" onClick={() => insertTable(editor)}>
        <Table className="lmf-h-4 lmf-w-4" />
      </ToolButton>
      <ToolButton label={state.inLink ? 'Remove link' : 'Insert link'} pressed={state.inLink} onClick={() => toggleLink(editor, state.inLink)}>
        <Link className="lmf-h-4 lmf-w-4" />
      </ToolButton>
      <Popover>
        <PopoverTrigger asChild>
          <Button type="button" variant="ghost" size="icon" aria-label="Text colour" title={`Text colour: ${state.colourName}`} className="lmf-h-8 lmf-w-8">
            <Palette className="lmf-h-4 lmf-w-4" />
          </Button>
        </PopoverTrigger>
        <PopoverContent align="start" className="lmf-grid lmf-w-auto lmf-grid-cols-7 lmf-gap-1 lmf-p-2">
          {TEXT_COLOURS.map((colour) => (
            <button
              key={colour.name}
              type="button"
              aria-label={colour.name}
              aria-pressed={state.colourName === colour.name}
              title={colour.name}
              className={cn('lmf-h-6 lmf-w-6 lmf-rounded lmf-border lmf-border-border', state.colourName === colour.name && 'lmf-ring-2 lmf-ring-ring')}
              style={{ backgroundColor: colour.value }}
              onClick={() => setTextStyle(editor, 'color', colour.value)}
            />
          ))}
        </PopoverContent>
      </Popover>
      <DropdownMenu modal={false}>
        <DropdownMenuTrigger asChild>
          <Button type="button" variant="ghost" size="sm" aria-label="Font size" className="lmf-h-8 lmf-gap-1 lmf-px-2">
            {state.sizeName}
            <ChevronDown className="lmf-h-3 lmf-w-3" aria-hidden />
          </Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent align="start">
          <DropdownMenuLabel>Font size</DropdownMenuLabel>
          {FONT_SIZES.map((size) => (
            <DropdownMenuItem key={size.name} onSelect={() => setTextStyle(editor, 'font-size', size.value)}>
              <span style={{ fontSize: size.value }}>{size.name}</span>
            </DropdownMenuItem>
          ))}
        </DropdownMenuContent>
      </DropdownMenu>
      {onReset && <ResetButton onReset={onReset} />}
    </div>
  );
}

/** What the shared toolbar shows while no field is active. */
export function InactiveToolbar() {
  return (
    <div role="toolbar" aria-label="Formatting" className="lmf-flex lmf-items-center lmf-gap-0.5 lmf-p-1">
      {FORMAT_BUTTONS.map(({ format, label, icon: Icon }) => (
        <ToolButton key={format} label={label} disabled>
          <Icon className="lmf-h-4 lmf-w-4" />
        </ToolButton>
      ))}
    </div>
  );
}
