// The form that edits a rich note: the editor, its mode (on the page or behind a button) and, for a
// book's publishers, whether it is a publisher note and its status.
import * as React from 'react';
import {
  Button,
  Form,
  FormControl,
  FormField,
  FormItem,
  FormLabel,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Switch,
  ToggleGroup,
  ToggleGroupItem,
  useForm,
  zodResolver,
} from '@lumenleaf/design-system';
import { z } from '@lumenleaf/data';
import { htmlVariants, type HtmlAnnotation } from '../records/records';
import { RichNoteEditor } from './RichNoteEditor';

const noteFormSchema = z
  .object({
    html: z.string().optional(),
    variant: z.enum(htmlVariants, { message: 'Mode is required' }),
    description: z.string().optional(),
    publisherOptions: z.object({ publisherType: z.boolean(), status: z.enum(['Draft', 'Published']) }).optional(),
  })
  .passthrough();

type NoteFormValues = z.infer<typeof noteFormSchema>;

export interface HTMLAnnotationEditorProps {
  annotation: HtmlAnnotation;
  onChange(record: HtmlAnnotation): void | Promise<void>;
  onCancel?(): void;
  submitLabel?: string;
  showPublisherOptions?: boolean;
}

function initialValues(annotation: HtmlAnnotation, withPublisher: boolean): NoteFormValues {
  const values: NoteFormValues = { ...annotation.data };
  // Offered to a publisher of the book even on a note without options yet, which then sends the
  // empty options every saved record carries anyway.
  if (withPublisher) {
    values.publisherOptions = { publisherType: annotation.options?.type === 'Publisher', status: annotation.options?.status === 'Published' ? 'Published' : 'Draft' };
  }
  return values;
}

/** The record the form's values make. */
export function noteFromForm(annotation: HtmlAnnotation, values: NoteFormValues): HtmlAnnotation {
  const { publisherOptions, ...data } = values;
  const options = publisherOptions
    ? publisherOptions.publisherType
      ? { type: 'Publisher' as const, status: publisherOptions.status ?? null }
      : { type: null, status: null }
    : annotation.options;
  return {
    ...annotation,
    ...(options ? { options } : {}),
    data: { ...annotation.data, ...data, description: data.description ?? '' } as HtmlAnnotation['data'],
  };
}

export function HTMLAnnotationEditor({ annotation, onChange, onCancel, submitLabel = 'Save', showPublisherOptions = false }: HTMLAnnotationEditorProps) {
  const form = useForm<NoteFormValues>({
    resolver: zodResolver(noteFormSchema),
    mode: 'onChange',
    defaultValues: initialValues(annotation, showPublisherOptions),
  });
  const publisher = form.watch('publisherOptions.publisherType');
  const submit = form.handleSubmit(async (values) => {
    await onChange(noteFromForm(annotation, values));
  });
  return (
    <Form {...form}>
      <form onSubmit={submit} className="lmf-flex lmf-flex-col lmf-gap-4" data-testid="note-form">
        <FormField
          control={form.control}
          name="html"
          render={({ field }) => <RichNoteEditor initialHtml={annotation.data.html} onChange={(html) => field.onChange(html)} />}
        />
        <FormField
          control={form.control}
          name="variant"
          render={({ field }) => (
            <FormItem>
              <FormLabel>Mode</FormLabel>
              <FormControl>
                <ToggleGroup type="single" variant="outline" ensureValue value={field.value} onValueChange={(value: string) => value && field.onChange(value)}>
                  {htmlVariants.map((variant) => (
                    <ToggleGroupItem key={variant} value={variant} aria-label={variant}>
                      {variant}
                    </ToggleGroupItem>
                  ))}
                </ToggleGroup>
              </FormControl>
            </FormItem>
          )}
        />
        {showPublisherOptions && (
          <>
            <FormField
              control={form.control}
              name="publisherOptions.publisherType"
              render={({ field }) => (
                <FormItem className="lmf-flex lmf-items-center lmf-gap-3">
                  <FormLabel>Publisher Only</FormLabel>
                  <FormControl>
                    <Switch
                      checked={field.value ?? false}
                      onCheckedChange={(checked) => {
                        if (!form.getValues('publisherOptions.status')) form.setValue('publisherOptions.status', 'Draft');
                        field.onChange(checked);
                      }}
                    />
                  </FormControl>
                </FormItem>
              )}
            />
            {publisher && (
              <FormField
                control={form.control}
                name="publisherOptions.status"
                render={({ field }) => (
                  <FormItem>
                    <FormLabel>Publisher Status</FormLabel>
                    <Select value={field.value ?? 'Draft'} onValueChange={field.onChange}>
                      <FormControl>
                        <SelectTrigger>
                          <SelectValue />
                        </SelectTrigger>
                      </FormControl>
                      <SelectContent>
                        <SelectItem value="Draft">Draft</SelectItem>
                        <SelectItem value="Published">Published</SelectItem>
                      </SelectContent>
                    </Select>
                  </FormItem>
                )}
              />
            )}
          </>
        )}
        <div className="lmf-flex lmf-justify-end lmf-gap-2">
          {onCancel && (
            <Button type="button" variant="outline" onClick={onCancel}>
              Cancel
            </Button>
          )}
          <Button type="submit" disabled={!form.formState.isValid || form.formState.isSubmitting}>
            {submitLabel}
          </Button>
        </div>
      </form>
    </Form>
  );
}
