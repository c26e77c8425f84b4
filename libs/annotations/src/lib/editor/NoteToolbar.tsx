// The rich note editor's toolbar. Its buttons keep the caret where it is (they take no focus) and are
// all disabled while the editor is read-only.
import { TOGGLE_LINK_COMMAND } from '@lexical/link';
import { $insertList, $removeList } from '@lexical/list';
import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { useLexicalEditable } from '@lexical/react/useLexicalEditable';
import { INSERT_HORIZONTAL_RULE_COMMAND } from '@lexical/react/LexicalHorizontalRuleNode';
import { $patchStyleText } from '@lexical/selection';
import { INSERT_TABLE_COMMAND } from '@lexical/table';
import { mergeRegister } from '@lexical/utils';
import {
  $getSelection,
  $isRangeSelection,
  CAN_REDO_COMMAND,
  CAN_UNDO_COMMAND,
  COMMAND_PRIORITY_LOW,
  FORMAT_ELEMENT_COMMAND,
  FORMAT_TEXT_COMMAND,
  REDO_COMMAND,
  SELECTION_CHANGE_COMMAND,
  UNDO_COMMAND,
  type TextFormatType,
} from 'lexical';
import { Bold, Italic, Link, List, ListOrdered, Minus, Palette, Redo2, Strikethrough, Table, Underline, Undo2, Unlink } from 'lucide-react';
import * as React from 'react';
import { Button, Input, Popover, PopoverContent, PopoverTrigger, Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '@lumenleaf/design-system';
import { $noteToolbarState, EMPTY_STATE, FONT_SIZES, linkTarget, TEXT_COLOURS } from './toolbarState';

function Tool({ label, pressed, disabled, onPress, children }: { label: string; pressed?: boolean; disabled?: boolean; onPress(): void; children: React.ReactNode }) {
  return (
    <Button
      type="button"
      variant={pressed ? 'secondary' : 'ghost'}
      size="icon"
      className="lmf-h-8 lmf-w-8"
      aria-label={label}
      title={label}
      aria-pressed={pressed}
      disabled={disabled}
      onMouseDown={(event) => event.preventDefault()}
      onClick={onPress}
    >
      {children}
    </Button>
  );
}

const Divider = () => <span className="lmf-mx-1 lmf-h-6 lmf-w-px lmf-bg-border" aria-hidden="true" />;

const FORMATS: [TextFormatType & keyof typeof EMPTY_STATE, string, React.ReactNode][] = [
  ['bold', 'Bold', <Bold key="b" className="lmf-h-4 lmf-w-4" />],
  ['italic', 'Italic', <Italic key="i" className="lmf-h-4 lmf-w-4" />],
  ['underline', 'Underline', <Underline key="u" className="lmf-h-4 lmf-w-4" />],
  ['strikethrough', 'Strikethrough', <Strikethrough key="s" className="lmf-h-4 lmf-w-4" />],
];

function LinkTool({ inLink, disabled }: { inLink: boolean; disabled: boolean }) {
  const [editor] = useLexicalComposerContext();
  const [open, setOpen] = React.useState(false);
  const [address, setAddress] = React.useState('');
  const close = (next: boolean) => {
    setOpen(next);
    if (!next) setAddress('');
  };
  const add = () => {
    const target = linkTarget(address);
    if (!target) return;
    editor.dispatchCommand(TOGGLE_LINK_COMMAND, target);
    close(false);
  };
  if (inLink) {
    return (
      <Tool label="Remove link" pressed disabled={disabled} onPress={() => editor.dispatchCommand(TOGGLE_LINK_COMMAND, null)}>
        <Unlink className="lmf-h-4 lmf-w-4" />
      </Tool>
    );
  }
  return (
    <Popover open={open} onOpenChange={close}>
      <PopoverTrigger asChild>
        <Button type="button" variant="ghost" size="icon" className="lmf-h-8 lmf-w-8" aria-label="Insert link" title="Insert link" disabled={disabled} onMouseDown={(event) => event.preventDefault()}>
          <Link className="lmf-h-4 lmf-w-4" />
        </Button>
      </PopoverTrigger>
      <PopoverContent className="lmf-flex lmf-w-72 lmf-gap-2 lmf-p-2" onCloseAutoFocus={(event) => event.preventDefault()}>
        <Input
          aria-label="Link URL"
          placeholder="https://"
          value={address}
          onChange={(event) => setAddress(event.target.value)}
          onKeyDown={(event) => {
            if (event.key !== 'Enter') return;
            // The field sits inside the note form, which Enter must not send.
            event.preventDefault();
            add();
          }}
        />
        <Button type="button" size="sm" disabled={address.trim() === ''} onClick={add}>
          Add
        </Button>
      </PopoverContent>
    </Popover>
  );
}

export function NoteToolbar() {
  const [editor] = useLexicalComposerContext();
  const editable = useLexicalEditable();
  const [state, setState] = React.useState(EMPTY_STATE);
  const [canUndo, setCanUndo] = React.useState(false);
  const [canRedo, setCanRedo] = React.useState(false);
  React.useEffect(() => {
    const read = () => setState(editor.read($noteToolbarState));
    return mergeRegister(
      editor.registerUpdateListener(read),
      editor.registerCommand(SELECTION_CHANGE_COMMAND, () => (read(), false), COMMAND_PRIORITY_LOW),
      editor.registerCommand(CAN_UNDO_COMMAND, (value) => (setCanUndo(value), false), COMMAND_PRIORITY_LOW),
      editor.registerCommand(CAN_REDO_COMMAND, (value) => (setCanRedo(value), false), COMMAND_PRIORITY_LOW),
    );
  }, [editor]);
  const off = !editable;

  const toggleList = (kind: 'bullet' | 'number') =>
    editor.update(() => {
      if (state.list === kind) $removeList();
      else $insertList(kind);
    });
  const styleText = (property: 'color' | 'font-size', value: string) =>
    editor.update(() => {
      const selection = $getSelection();
      if ($isRangeSelection(selection)) $patchStyleText(selection, { [property]: value });
    });

  return (
    <div className="lmf-flex lmf-flex-wrap lmf-items-center lmf-gap-0.5 lmf-border-b lmf-border-border lmf-p-1" role="toolbar" aria-label="Formatting">
      <Tool label="Undo" disabled={off || !canUndo} onPress={() => editor.dispatchCommand(UNDO_COMMAND, undefined)}>
        <Undo2 className="lmf-h-4 lmf-w-4" />
      </Tool>
      <Tool label="Redo" disabled={off || !canRedo} onPress={() => editor.dispatchCommand(REDO_COMMAND, undefined)}>
        <Redo2 className="lmf-h-4 lmf-w-4" />
      </Tool>
      <Divider />
      {FORMATS.map(([format, label, icon]) => (
        <Tool key={format} label={label} pressed={state[format] as boolean} disabled={off} onPress={() => editor.dispatchCommand(FORMAT_TEXT_COMMAND, format)}>
          {icon}
        </Tool>
      ))}
      <Divider />
      <Select value={state.alignment} disabled={off} onValueChange={(value) => editor.dispatchCommand(FORMAT_ELEMENT_COMMAND, value as 'left' | 'center' | 'right')}>
        <SelectTrigger className="lmf-h-8 lmf-w-36" aria-label="Alignment">
          <SelectValue />
        </SelectTrigger>
        <SelectContent>
          <SelectItem value="left">Align left</SelectItem>
          <SelectItem value="center">Align center</SelectItem>
          <SelectItem value="right">Align right</SelectItem>
        </SelectContent>
      </Select>
      <Divider />
      <Tool label="Bulleted list" pressed={state.list === 'bullet'} disabled={off} onPress={() => toggleList('bullet')}>
        <List className="lmf-h-4 lmf-w-4" />
      </Tool>
      <Tool label="Numbered list" pressed={state.list === 'number'} disabled={off} onPress={() => toggleList('number')}>
        <ListOrdered className="lmf-h-4 lmf-w-4" />
      </Tool>
      <Divider />
      <Tool label="Insert table" disabled={off} onPress={() => editor.dispatchCommand(INSERT_TABLE_COMMAND, { rows: '5', columns: '3', includeHeaders: false })}>
        <Table className="lmf-h-4 lmf-w-4" />
      </Tool>
      <LinkTool inLink={state.inLink} disabled={off} />
      <Tool label="Insert horizontal line" disabled={off} onPress={() => editor.dispatchCommand(INSERT_HORIZONTAL_RULE_COMMAND, undefined)}>
        <Minus className="lmf-h-4 lmf-w-4" />
      </Tool>
      <Divider />
      <Popover>
        <PopoverTrigger asChild>
          <Button type="button" variant="ghost" size="icon" className="lmf-h-8 lmf-w-8" aria-label="Text colour" title="Text colour" disabled={off} onMouseDown={(event) => event.preventDefault()}>
            <Palette className="lmf-h-4 lmf-w-4" style={{ color: state.colour }} />
          </Button>
        </PopoverTrigger>
        <PopoverContent className="lmf-flex lmf-w-auto lmf-gap-1 lmf-p-2" onCloseAutoFocus={(event) => event.preventDefault()}>
          {TEXT_COLOURS.map((colour) => (
            <button
              key={colour.value}
              type="button"
              aria-label={colour.label}
              aria-pressed={state.colour === colour.value}
              className="lmf-h-6 lmf-w-6 lmf-rounded-full lmf-border lmf-border-border"
              style={{ background: colour.value }}
              onMouseDown={(event) => event.preventDefault()}
              onClick={() => styleText('color', colour.value)}
            />
          ))}
        </PopoverContent>
      </Popover>
      <Select value={String(state.fontSize)} disabled={off} onValueChange={(value) => styleText('font-size', `${value}px`)}>
        <SelectTrigger className="lmf-h-8 lmf-w-20" aria-label="Font size">
          <SelectValue />
        </SelectTrigger>
        <SelectContent>
          {FONT_SIZES.map((size) => (
            <SelectItem key={size} value={String(size)}>
              {`${size}px`}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
    </div>
  );
}
